/*
 * Generates noise, gradients, checkers and strokes in code, with results fixed by the arguments.
 * The lattice noise keeps no state: each value is hashed from the seed and wrapped cell
 * coordinates, so samples can be taken in any order and the pattern repeats every 1 unit of x, y
 * or z. Fractal noise layers the 2D version, while the image builders fill a fresh image and
 * strokeLine blends into the caller's.
 */
#include "textures/procedural.h"

#include "tools/random.h"

#include <algorithm>
#include <cmath>

namespace textures {

namespace {

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

// The second modulo brings negative indices into 0..period-1, since % keeps the sign: with period
// 4, -1 gives -1, then 3. The period must be positive.
int wrap(int i, int period) {
    return ((i % period) + period) % period;
}

} // namespace

float valueNoise(std::uint64_t seed, float x, float y, int period) {
    float fx = x * static_cast<float>(period), fy = y * static_cast<float>(period);
    // Uses floor rather than a plain cast, which would round negatives towards zero and break the
    // 0..1 fraction below.
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = smooth(fx - static_cast<float>(ix)), ty = smooth(fy - static_cast<float>(iy));
    auto corner = [&](int dx, int dy) {
        // Wrapping makes the edges meet: with period 4, x = 0.9375 lies in cell 3, whose right
        // corner 4 becomes 0, the same value used at x = 0.
        return tools::hashUnit(seed, wrap(ix + dx, period), wrap(iy + dy, period));
    };
    float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float valueNoise(std::uint64_t seed, float x, float y, float z, int period) {
    float f[3] = {x * static_cast<float>(period), y * static_cast<float>(period),
                  z * static_cast<float>(period)};
    int i[3];
    float t[3];
    for (int k = 0; k < 3; ++k) {
        i[k] = static_cast<int>(std::floor(f[k]));
        t[k] = smooth(f[k] - static_cast<float>(i[k]));
    }
    auto corner = [&](int dx, int dy, int dz) {
        return tools::hashUnit(seed, wrap(i[0] + dx, period), wrap(i[1] + dy, period),
                               wrap(i[2] + dz, period));
    };
    float layer[2];
    // Does the 2D blend on the two z planes around the point, then blends those by the z fraction.
    for (int dz = 0; dz < 2; ++dz) {
        float top = corner(0, 0, dz) + (corner(1, 0, dz) - corner(0, 0, dz)) * t[0];
        float bottom = corner(0, 1, dz) + (corner(1, 1, dz) - corner(0, 1, dz)) * t[0];
        layer[dz] = top + (bottom - top) * t[1];
    }
    return layer[0] + (layer[1] - layer[0]) * t[2];
}

float fractalNoise(std::uint64_t seed, float x, float y, int period, int octaves) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole period keeps every octave tileable, and the changed seed gives each its
        // own lattice values.
        sum += weight * valueNoise(seed + static_cast<std::uint64_t>(o), x, y, period << o);
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the summed weights keeps the range of a single octave: three octaves weigh 0.5 +
    // 0.25 + 0.125 = 0.875. Needs at least one octave.
    return sum / total;
}

Image whiteNoise(std::uint64_t seed, int width, int height, int depth) {
    tools::Random random(seed);
    Image image(width, height, depth);
    for (Colour& c : image.pixels) {
        // Braces evaluate left to right, so the draw order, and with it the image for a seed, is
        // fixed.
        c = {random.unit(), random.unit(), random.unit(), random.unit()};
    }
    return image;
}

// Needs at least one stop, sorted by position; values beyond either end take the end colour.
Colour Gradient::operator()(float t) const {
    if (t <= stops.front().at) {
        return stops.front().colour;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            // The divisor is above zero even where stops share a position, because t has already
            // been found greater than a.at.
            return mix(a.colour, b.colour, (t - a.at) / (b.at - a.at));
        }
    }
    return stops.back().colour;
}

Image gradientStrip(const Gradient& gradient, int width, int height) {
    Image image(width, height);
    for (int x = 0; x < width; ++x) {
        // Pixel centres, so the first and last columns sit half a pixel inside the ends.
        Colour c = gradient((static_cast<float>(x) + 0.5f) / static_cast<float>(width));
        for (int y = 0; y < height; ++y) {
            image.at(x, y) = c;
        }
    }
    return image;
}

Image checker(int width, int height, int cell, Colour a, Colour b) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With cell 8, pixel (8, 0) sums to 1 and gets b, while (8, 8) sums to 2 and gets a.
            image.at(x, y) = ((x / cell + y / cell) % 2 == 0) ? a : b;
        }
    }
    return image;
}

void strokeLine(Image& image, float x0, float y0, float x1, float y1, float width, Colour colour) {
    float half = width / 2;
    // The box is padded by a pixel beyond the half width to hold the soft edge, and clipped so
    // that at() stays inside the image.
    int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - half - 1)));
    int right = std::min(image.width - 1, static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)));
    int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - half - 1)));
    int bottom = std::min(image.height - 1, static_cast<int>(std::ceil(std::max(y0, y1) + half + 1)));
    float dx = x1 - x0, dy = y1 - y0;
    float lengthSquared = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // Clamping to the segment gives round ends; a zero-length line becomes a dot.
            float t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            float distance = std::hypot(px - t * dx, py - t * dy);
            // The edge fades over one pixel: for width 2, coverage is 1 at distance 0.5, 0.5 at 1
            // and 0 at 1.5.
            float coverage = std::clamp(half - distance + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) {
                Colour c = colour;
                c.a *= coverage;
                image.at(x, y) = over(image.at(x, y), c);
            }
        }
    }
}

float softDisc(float distance, float radius, float softness) {
    float t = std::clamp((radius - distance) / softness, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace textures
