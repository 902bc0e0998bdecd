#pragma once
// The show's tempo, start and end, shared by the program and the capture tool that converts beats to
// times.

constexpr float showTempo = 128.0f;
constexpr float showEndBeat = 432.0f;
constexpr float showStartBeatOffset = 4.0f; // the clock starts this many beats after the whole start beat
