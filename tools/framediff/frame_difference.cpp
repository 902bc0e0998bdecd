/*
 * Scores two pictures of equal size, first over their colour samples and then over the luma of
 * overlapping windows, judges the scores against limits, and draws the pair beside an amplified
 * difference. Sizes are read from the reference alone and the frame is indexed with them, so the
 * caller must compare sizes first. No state is kept between calls.
 */
#include "frame_difference.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int windowSize = 8;
// Half a window, so neighbours overlap: a width of 16 gives windows starting at 0, 4 and 8.
constexpr int windowStep = 4;
// The usual stabilising constants for 8-bit samples: (0.01 · 255)² and (0.03 · 255)².
constexpr double c1 = 6.5025;
constexpr double c2 = 58.5225;

std::vector<double> luma(const Picture& picture) {
    std::vector<double> y(std::size_t(picture.width) * std::size_t(picture.height));
    for (std::size_t i = 0; i < y.size(); ++i) {
        const std::uint8_t* p = &picture.rgba[i * 4];
        // The weights add up to 1, so luma keeps the 0 … 255 range that c1 and c2 are scaled for.
        y[i] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    return y;
}

double windowSimilarity(const std::vector<double>& a, const std::vector<double>& b, int width, int x0,
                        int y0) {
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    for (int y = y0; y < y0 + windowSize; ++y)
        for (int x = x0; x < x0 + windowSize; ++x) {
            const double va = a[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const double vb = b[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            sumA += va;
            sumB += vb;
            sumAA += va * va;
            sumBB += vb * vb;
            sumAB += va * vb;
        }
    const double n = windowSize * windowSize;
    const double meanA = sumA / n, meanB = sumB / n;
    // Mean of the squares less the square of the mean, so a single pass over the window is enough.
    const double varA = sumAA / n - meanA * meanA;
    const double varB = sumBB / n - meanB * meanB;
    const double covariance = sumAB / n - meanA * meanB;
    // Equal windows give equal numerator and denominator, hence 1. The constants keep flat windows
    // from dividing by zero: black against white has means 0 and 255 and no variance, leaving
    // 6.5025 / 65031.5, about 0.0001.
    return ((2 * meanA * meanB + c1) * (2 * covariance + c2)) /
           ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
}

double similarity(const Picture& reference, const Picture& frame) {
    // No window fits into so small a picture, and the mean below would be 0 / 0.
    if (reference.width < windowSize || reference.height < windowSize)
        return reference.rgba == frame.rgba ? 1.0 : 0.0;
    const std::vector<double> a = luma(reference);
    const std::vector<double> b = luma(frame);
    double sum = 0.0;
    int windows = 0;
    for (int y = 0; y + windowSize <= reference.height; y += windowStep)
        for (int x = 0; x + windowSize <= reference.width; x += windowStep) {
            sum += windowSimilarity(a, b, reference.width, x, y);
            ++windows;
        }
    return sum / windows;
}

} // namespace

FrameDifference measureDifference(const Picture& reference, const Picture& frame) {
    FrameDifference difference;
    long long total = 0;
    const std::size_t pixels = reference.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(reference.rgba[i * 4 + c]) - int(frame.rgba[i * 4 + c]));
            total += d;
            difference.largestChannel = std::max(difference.largestChannel, d);
        }
    // One pixel that differs by 6 in green alone has total 6, mean 2 and largest 6.
    difference.meanChannel = pixels == 0 ? 0.0 : double(total) / double(pixels * 3);
    difference.similarity = similarity(reference, frame);
    return difference;
}

bool withinTolerance(const FrameDifference& difference, const FrameTolerance& tolerance) {
    return difference.meanChannel <= tolerance.meanChannel &&
           difference.largestChannel <= tolerance.largestChannel &&
           difference.similarity >= tolerance.similarity;
}

Picture differencePicture(const Picture& reference, const Picture& frame) {
    const int w = reference.width;
    Picture sheet(w * 3, reference.height);
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = reference.pixel(x, y);
            const std::uint8_t* b = frame.pixel(x, y);
            std::uint8_t* left = sheet.pixel(x, y);
            std::uint8_t* middle = sheet.pixel(x + w, y);
            std::uint8_t* right = sheet.pixel(x + 2 * w, y);
            bool changed = false;
            for (int c = 0; c < 3; ++c) {
                left[c] = a[c];
                middle[c] = b[c];
                const int d = std::abs(int(a[c]) - int(b[c]));
                // Capped before narrowing: a difference of 32 gives 256, which would wrap to 0 and
                // look unchanged.
                right[c] = std::uint8_t(std::min(255, d * 8));
                changed = changed || d != 0;
            }
            // A change of 1 in blue alone would show as a mere 8; red is raised to 64, and a
            // stronger red is kept.
            if (changed)
                right[0] = std::max<std::uint8_t>(right[0], 64);
            left[3] = middle[3] = right[3] = 255;
        }
    return sheet;
}
