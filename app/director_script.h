#pragma once
// The post-processing script of the show: the keys of the five parameter tracks and the tables of
// flashes and depth-of-field levels, all as functions of the beat.

#include "collada/spline_track.h"

#include <d3dx9math.h>

// Keys of the tracks, each followed by finish.
void buildFarDepthTrack(SplineTrack& track);
void buildResoTrack(SplineTrack& track);
void buildNoiseAmplTrack(SplineTrack& track);
void buildBloomLimitTrack(SplineTrack& track);
void buildAmplitudeTrack(SplineTrack& track); // 157 keys: mul, add and noise limit

// "distort" at a local beat (absolute beat minus the script's base beat).
D3DXVECTOR4 flashVector(float localBeat);
// "dofpower" at a local beat.
float depthOfFieldPower(float localBeat);
