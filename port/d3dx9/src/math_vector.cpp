/*
 * Implements compound assignment for the vector types, together with dot and cross products,
 * normalising, transforms and plane building. The functions build on each other: the dot product
 * underlies length and plane distance, and the four-component transform underlies both
 * three-component ones. Vectors are rows multiplied from the left, so the matrix's fourth row
 * holds the translation.
 */
#include <d3dx9math.h>

#include <cmath>

D3DXVECTOR2& D3DXVECTOR2::operator+=(const D3DXVECTOR2& v) {
    return *this = *this + v;
}
D3DXVECTOR2& D3DXVECTOR2::operator-=(const D3DXVECTOR2& v) {
    return *this = *this - v;
}
D3DXVECTOR2& D3DXVECTOR2::operator*=(FLOAT s) {
    return *this = *this * s;
}
D3DXVECTOR2& D3DXVECTOR2::operator/=(FLOAT s) {
    return *this = *this / s;
}

D3DXVECTOR3& D3DXVECTOR3::operator+=(const D3DXVECTOR3& v) {
    return *this = *this + v;
}
D3DXVECTOR3& D3DXVECTOR3::operator-=(const D3DXVECTOR3& v) {
    return *this = *this - v;
}
D3DXVECTOR3& D3DXVECTOR3::operator*=(FLOAT s) {
    return *this = *this * s;
}
D3DXVECTOR3& D3DXVECTOR3::operator/=(FLOAT s) {
    return *this = *this / s;
}

D3DXVECTOR4& D3DXVECTOR4::operator+=(const D3DXVECTOR4& v) {
    return *this = *this + v;
}
D3DXVECTOR4& D3DXVECTOR4::operator-=(const D3DXVECTOR4& v) {
    return *this = *this - v;
}
D3DXVECTOR4& D3DXVECTOR4::operator*=(FLOAT s) {
    return *this = *this * s;
}
D3DXVECTOR4& D3DXVECTOR4::operator/=(FLOAT s) {
    return *this = *this / s;
}

FLOAT D3DXVec3Dot(const D3DXVECTOR3* v1, const D3DXVECTOR3* v2) {
    return v1->x * v2->x + v1->y * v2->y + v1->z * v2->z;
}

// The whole result is built before out is written, so out may be v1 or v2.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2) {
    *out = D3DXVECTOR3(v1->y * v2->z - v1->z * v2->y, v1->z * v2->x - v1->x * v2->z,
                       v1->x * v2->y - v1->y * v2->x);
    return out;
}

FLOAT D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(D3DXVec3Dot(v, v));
}

// A zero vector gives zero instead of a division by zero; (3, 0, 4) has length 5 and gives (0.6,
// 0, 0.8).
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    const FLOAT length = D3DXVec3Length(v);
    *out = length == 0.0f ? D3DXVECTOR3(0.0f, 0.0f, 0.0f) : *v / length;
    return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    // Copied first because the two functions below pass the same vector as input and output.
    const FLOAT in[4] = {v->x, v->y, v->z, v->w};
    FLOAT result[4];
    for (int col = 0; col < 4; ++col) {
        result[col] =
            in[0] * m->m[0][col] + in[1] * m->m[1][col] + in[2] * m->m[2][col] + in[3] * m->m[3][col];
    }
    *out = D3DXVECTOR4(result);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // With w = 1 the fourth row is added in full. Dividing by the resulting w completes a
    // projection: (4, 2, 8, 2) becomes (2, 1, 4).
    D3DXVECTOR4 h(*v, 1.0f);
    D3DXVec4Transform(&h, &h, m);
    *out = D3DXVECTOR3(h.x / h.w, h.y / h.w, h.z / h.w);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // With w = 0 the fourth row drops out, so translation has no effect; the result isn't
    // normalised.
    D3DXVECTOR4 h(*v, 0.0f);
    D3DXVec4Transform(&h, &h, m);
    *out = D3DXVECTOR3(h.x, h.y, h.z);
    return out;
}

// Points p on the plane satisfy dot(normal, p) + d = 0: point (0, 5, 0) with normal (0, 1, 0)
// gives d = -5.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}
