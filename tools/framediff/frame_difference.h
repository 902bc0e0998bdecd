#pragma once
// How far a rendered frame is from its reference, in figures a person reads: the mean and the largest
// difference of one colour channel (0 … 255, alpha ignored), and the structural similarity of the two
// pictures' luma (1 for the same picture, falling towards 0 as structure is lost).

#include "picture.h"

struct FrameDifference {
    double meanChannel = 0.0; // mean absolute difference over every red, green and blue sample
    int largestChannel = 0;   // the largest absolute difference of one sample
    double similarity = 1.0;  // mean SSIM over 8 × 8 windows, four pixels apart
};

struct FrameTolerance {
    double meanChannel; // the mean may not exceed this
    int largestChannel; // nor the largest difference this
    double similarity;  // and the similarity may not fall below this
};

// The pictures must have the same size.
FrameDifference measureDifference(const Picture& reference, const Picture& frame);

bool withinTolerance(const FrameDifference& difference, const FrameTolerance& tolerance);

// The reference, the frame and their difference side by side; the difference is amplified eight times
// so that small changes show, and any changed pixel is at least dark red.
Picture differencePicture(const Picture& reference, const Picture& frame);
