#pragma once
// A piecewise cubic Bezier curve of three-component keys over time: the frame director's parameter
// tracks. Filled once (addKey, then finish) and evaluated every frame.

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class SplineTrack {
public:
    struct Key {
        D3DXVECTOR3 point;
        D3DXVECTOR3 outHandle; // point + tangent
        D3DXVECTOR3 inHandle;  // point − tangent; reshaped by finish
        float time;
    };

    // A key at time with point (x, y, z) and tangent (tx, ty, tz). Keys are kept in the order added.
    void addKey(const float& time, const float& x, const float& y, const float& z, const float& tx,
                const float& ty, const float& tz);
    // Turns each incoming handle (after the first key's) opposite to the key's own tangent, with the
    // length of the previous key's tangent; a zero tangent gives a zero handle.
    void finish();
    // The curve at time: the segment is found by walking from the first key while the next key's time
    // is not greater than time; at or after the last key its point, before the first key the first
    // segment extrapolated. Fewer than two keys give (0, 0, 0).
    D3DXVECTOR3* evaluate(D3DXVECTOR3* out, const float& time);

    std::vector<Key> keys;
    std::int32_t keyCount = 0; // always keys.size()
    std::int32_t cursor = 0;   // segment found by the last evaluation

private:
    void evaluateSegment(D3DXVECTOR3* out, const Key& a, const Key& b, float time) const;
};
