#pragma once
// The cubic Bezier of animation keys and spline tracks, in power form, with the normalized time used
// directly as the curve parameter. Every step is single precision.

inline float bezierValue(float p0, float p1, float p2, float p3, float u) {
    const float c1 = 3.0f * (p1 - p0);
    const float c2 = 3.0f * (p2 - p1) - c1;
    const float c3 = p3 - p0 - c1 - c2;
    return c3 * u * u * u + c2 * u * u + c1 * u + p0;
}
