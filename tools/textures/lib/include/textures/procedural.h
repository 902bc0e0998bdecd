#pragma once

#include "textures/image.h"

#include <cstdint>
#include <vector>

// Building blocks of texture recipes: noise, colour ramps, patterns and anti-aliased drawing.
// Everything random takes an explicit seed.
namespace textures {

// Smooth value noise in [0, 1] on a lattice of `period` cells per unit of x (and y, z); the
// pattern repeats after one unit, so textures made from it tile.
float valueNoise(std::uint64_t seed, float x, float y, int period);
float valueNoise(std::uint64_t seed, float x, float y, float z, int period);
// Sum of `octaves` noise layers, each twice as fine and half as strong; result in [0, 1].
float fractalNoise(std::uint64_t seed, float x, float y, int period, int octaves);
// Independent uniform values in [0, 1) for every pixel and channel (alpha included).
Image whiteNoise(std::uint64_t seed, int width, int height, int depth = 1);

// A colour ramp: colours at positions in [0, 1], interpolated linearly between them.
struct Gradient {
    struct Stop {
        float at;
        Colour colour;
    };
    std::vector<Stop> stops; // in increasing order of `at`

    Colour operator()(float t) const;
};

// A width x height image running through the gradient from left to right.
Image gradientStrip(const Gradient& gradient, int width, int height);
// Squares of `cell` pixels alternating between two colours.
Image checker(int width, int height, int cell, Colour a, Colour b);

// Draws a line of the given width with round ends over the image, edges smoothed over one pixel.
void strokeLine(Image& image, float x0, float y0, float x1, float y1, float width, Colour colour);
// Coverage of a disc by distance: 1 inside, 0 outside, a smooth edge `softness` wide.
float softDisc(float distance, float radius, float softness);

} // namespace textures
