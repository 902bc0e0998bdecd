#include <d3dx9math.h>

#include <cmath>

FLOAT D3DXQuaternionDot(const D3DXQUATERNION* q1, const D3DXQUATERNION* q2) {
    return q1->x * q2->x + q1->y * q2->y + q1->z * q2->z + q1->w * q2->w;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const FLOAT length = std::sqrt(D3DXQuaternionDot(q, q));
    *out = length == 0.0f ? D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f) : *q / length;
    return out;
}

namespace {

// Builds the quaternion from the largest of |x|, |y|, |z|, |w|, found on the diagonal, so the
// division is by a number of at least 1/2 and stays accurate for every rotation angle.
D3DXQUATERNION fromRotationMatrix(const D3DXMATRIX& m) {
    const FLOAT trace = m._11 + m._22 + m._33;
    if (trace > 0.0f) {
        const FLOAT s = 2.0f * std::sqrt(trace + 1.0f); // 4 w
        return {(m._23 - m._32) / s, (m._31 - m._13) / s, (m._12 - m._21) / s, 0.25f * s};
    }
    if (m._11 >= m._22 && m._11 >= m._33) {
        const FLOAT s = 2.0f * std::sqrt(1.0f + m._11 - m._22 - m._33); // 4 x
        return {0.25f * s, (m._12 + m._21) / s, (m._13 + m._31) / s, (m._23 - m._32) / s};
    }
    if (m._22 >= m._33) {
        const FLOAT s = 2.0f * std::sqrt(1.0f + m._22 - m._11 - m._33); // 4 y
        return {(m._12 + m._21) / s, 0.25f * s, (m._23 + m._32) / s, (m._31 - m._13) / s};
    }
    const FLOAT s = 2.0f * std::sqrt(1.0f + m._33 - m._11 - m._22); // 4 z
    return {(m._13 + m._31) / s, (m._23 + m._32) / s, 0.25f * s, (m._12 - m._21) / s};
}

} // namespace

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    *out = fromRotationMatrix(*m);
    return out;
}

// The product yaw * pitch * roll of the three half-angle rotations, written out.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, FLOAT yaw, FLOAT pitch, FLOAT roll) {
    const FLOAT sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const FLOAT sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const FLOAT sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    *out = D3DXQUATERNION(sy * cp * sr + cy * sp * cr, sy * cp * cr - cy * sp * sr,
                          cy * cp * sr - sy * sp * cr, cy * cp * cr + sy * sp * sr);
    return out;
}

// Close to each other the arc is nearly straight and sin(theta) nearly zero: interpolate linearly there.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2,
                                    FLOAT t) {
    constexpr FLOAT linearBelow = 0.001f;
    FLOAT cosTheta = D3DXQuaternionDot(q1, q2);
    const FLOAT towards = cosTheta < 0.0f ? -1.0f : 1.0f; // q and -q are one rotation: take the shorter arc
    cosTheta *= towards;
    FLOAT from = 1.0f - t;
    FLOAT to = t;
    if (1.0f - cosTheta > linearBelow) {
        const FLOAT theta = std::acos(cosTheta);
        const FLOAT sinTheta = std::sin(theta);
        from = std::sin(from * theta) / sinTheta;
        to = std::sin(to * theta) / sinTheta;
    }
    *out = *q1 * from + *q2 * (to * towards);
    return out;
}
