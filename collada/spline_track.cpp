/*
 * Stores keys with Bezier handles and evaluates the curve between two neighbouring keys. A segment
 * uses the outgoing handle of its first key and the incoming handle of its second, so finish has
 * to run after the last addKey and before evaluation. Keys must be added in rising time order,
 * because evaluate stops its walk at the first later key.
 */
#include "collada/spline_track.h"

#include "collada/bezier.h"

#include <cmath>

// Handles are stored as positions, not offsets: point x = 1 with tangent x = 2 gives an outgoing 3
// and an incoming -1.
void SplineTrack::addKey(const float& time, const float& x, const float& y, const float& z, const float& tx,
                         const float& ty, const float& tz) {
    const D3DXVECTOR3 point(x, y, z);
    const D3DXVECTOR3 tangent(tx, ty, tz);
    keys.push_back(Key{point, point + tangent, point - tangent, time});
    keyCount = static_cast<std::int32_t>(keys.size());
}

void SplineTrack::finish() {
    for (std::size_t j = 1; j < keys.size(); ++j) {
        const D3DXVECTOR3 tangent = keys[j].outHandle - keys[j].point;
        D3DXVECTOR3 direction;
        D3DXVec3Normalize(&direction, &tangent);
        const D3DXVECTOR3 previous = keys[j - 1].outHandle - keys[j - 1].point;
        const float length =
            std::sqrt(previous.x * previous.x + previous.y * previous.y + previous.z * previous.z);
        // With a previous tangent of length 2, a key at (5, 5, 0) with tangent (0, 3, 0) gets the
        // incoming handle (5, 3, 0).
        keys[j].inHandle = keys[j].point - direction * length;
    }
}

D3DXVECTOR3* SplineTrack::evaluate(D3DXVECTOR3* out, const float& time) {
    *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    cursor = 0;
    if (keyCount < 2)
        return out;
    while (cursor < keyCount - 1 && keys[static_cast<std::size_t>(cursor) + 1].time <= time)
        ++cursor;
    const auto index = static_cast<std::size_t>(cursor);
    if (cursor == keyCount - 1)
        *out = keys[index].point;
    else
        evaluateSegment(out, keys[index], keys[index + 1], time);
    return out;
}

void SplineTrack::evaluateSegment(D3DXVECTOR3* out, const Key& a, const Key& b, float time) const {
    // Only a first segment of no length can be met before its end (later ones are entered at or after
    // their start): it holds its first point rather than dividing by zero.
    if (b.time == a.time) {
        *out = a.point;
        return;
    }
    // Keys at times 2 and 4 give u = 0.5 at time 3, and u = -0.5 at time 1, before the first key.
    const float u = (time - a.time) / (b.time - a.time);
    out->x = bezierValue(a.point.x, a.outHandle.x, b.inHandle.x, b.point.x, u);
    out->y = bezierValue(a.point.y, a.outHandle.y, b.inHandle.y, b.point.y, u);
    out->z = bezierValue(a.point.z, a.outHandle.z, b.inHandle.z, b.point.z, u);
}
