/*
 * Implements 4 x 4 matrix arithmetic and builds transform, projection and view matrices. Vectors
 * are rows multiplied from the left, so translation sits in the last row and in a product the left
 * matrix acts first. The operators rest on two helpers for element-by-element work and on
 * D3DXMatrixMultiply for products. The functions write their answer to out and return out; the
 * inverse alone can return null instead.
 */
#include <d3dx9math.h>

#include <cmath>

D3DXMATRIX::D3DXMATRIX(const FLOAT* rowByRow) {
    for (int i = 0; i < 16; ++i) {
        // Index 6, for example, lands in row 1, column 2.
        m[i / 4][i % 4] = rowByRow[i];
    }
}

D3DXMATRIX::D3DXMATRIX(FLOAT m11, FLOAT m12, FLOAT m13, FLOAT m14, FLOAT m21, FLOAT m22, FLOAT m23, FLOAT m24,
                       FLOAT m31, FLOAT m32, FLOAT m33, FLOAT m34, FLOAT m41, FLOAT m42, FLOAT m43, FLOAT m44)
    : D3DMATRIX{{{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44}}} {}

namespace {

template <typename Op>
D3DXMATRIX elementwise(const D3DXMATRIX& left, const D3DXMATRIX& right, Op op) {
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result.m[row][col] = op(left.m[row][col], right.m[row][col]);
        }
    }
    return result;
}

// The matrix is passed twice only to fit elementwise; the second operand is ignored.
D3DXMATRIX scaled(const D3DXMATRIX& matrix, FLOAT s) {
    return elementwise(matrix, matrix, [s](FLOAT a, FLOAT) { return a * s; });
}

} // namespace

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& right) {
    // Source and target are the same matrix here, which works because D3DXMatrixMultiply gathers
    // its result in a local first.
    return *D3DXMatrixMultiply(this, this, &right);
}
D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& right) {
    return *this = *this + right;
}
D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& right) {
    return *this = *this - right;
}
D3DXMATRIX& D3DXMATRIX::operator*=(FLOAT s) {
    return *this = scaled(*this, s);
}
D3DXMATRIX& D3DXMATRIX::operator/=(FLOAT s) {
    // Multiplies by the reciprocal, so the last bit may differ from a true division, and a zero s
    // yields infinities or NaNs.
    return *this = scaled(*this, 1.0f / s);
}
D3DXMATRIX D3DXMATRIX::operator-() const {
    return scaled(*this, -1.0f);
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& right) const {
    D3DXMATRIX result;
    return *D3DXMatrixMultiply(&result, this, &right);
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& right) const {
    return elementwise(*this, right, [](FLOAT a, FLOAT b) { return a + b; });
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& right) const {
    return elementwise(*this, right, [](FLOAT a, FLOAT b) { return a - b; });
}

D3DXMATRIX D3DXMATRIX::operator*(FLOAT s) const {
    return scaled(*this, s);
}
D3DXMATRIX D3DXMATRIX::operator/(FLOAT s) const {
    return scaled(*this, 1.0f / s);
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN is not equal even to
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& right) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i / 4][i % 4] != right.m[i / 4][i % 4]) {
            return false;
        }
    }
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
    // Built in a local so that out may be m1 or m2; writing straight to out would overwrite
    // elements still to be read.
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result.m[row][col] = m1->m[row][0] * m2->m[0][col] + m1->m[row][1] * m2->m[1][col] +
                                 m1->m[row][2] * m2->m[2][col] + m1->m[row][3] * m2->m[3][col];
        }
    }
    *out = result;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // The local lets out and m be the same matrix.
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result.m[row][col] = m->m[col][row];
        }
    }
    *out = result;
    return out;
}

// Cofactors through the 2 x 2 determinants of the upper and lower row pairs (Laplace expansion).
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, FLOAT* determinant, const D3DXMATRIX* m) {
    const auto& a = m->m;
    // s0 to s5 come from rows 0 and 1, for the column pairs 01, 02, 03, 12, 13, 23. c0 to c5 are
    // the same pairs from rows 2 and 3.
    const FLOAT s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const FLOAT s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const FLOAT s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const FLOAT s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const FLOAT s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const FLOAT s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const FLOAT c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const FLOAT c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const FLOAT c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const FLOAT c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const FLOAT c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const FLOAT c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each s meets the c of the two other columns, so the indices add up to 5. Scaling by (2, 3,
    // 4) gives s0 = 6 and c5 = 4, hence det = 24.
    const FLOAT det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The pointer is optional, and the value is stored even when the matrix has no inverse.
    if (determinant) {
        *determinant = det;
    }
    // Only an exact zero is refused, and out is then left untouched. A nearly singular matrix
    // still goes through, with large, imprecise elements.
    if (det == 0.0f) {
        return nullptr;
    }
    // Already transposed: element (row, col) is the cofactor of (col, row). For the scaling by (2,
    // 3, 4) the first element is 3 * 4 = 12, and 12 / 24 = 1/2. Everything is read from m before
    // out is written, so the two may be the same.
    const D3DXMATRIX adjugate(
        a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3, -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
        a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3, -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3,
        -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
        -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1,
        a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0, -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
        a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0, -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0,
        -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
        -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0);
    *out = adjugate * (1.0f / det);
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, FLOAT x, FLOAT y, FLOAT z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, FLOAT sx, FLOAT sy, FLOAT sz) {
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// Positive angles turn counter-clockwise looking down the axis towards the origin: RotationZ(pi/2)
// takes the row vector (1, 0, 0) to (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, FLOAT angle) {
    // A quarter turn takes (0, 1, 0) to (0, 0, 1).
    const FLOAT c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, FLOAT angle) {
    // The minus sign sits in the first row here, opposite to X and Z, to keep the same turning
    // sense: a quarter turn takes (0, 0, 1) to (1, 0, 0).
    const FLOAT c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, FLOAT angle) {
    const FLOAT c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, FLOAT angle) {
    D3DXVECTOR3 n;
    // The formula below holds only for a unit axis, so callers may pass other lengths. The axis
    // (0, 0, 5) becomes (0, 0, 1), and the result equals D3DXMatrixRotationZ.
    D3DXVec3Normalize(&n, axis);
    const FLOAT c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                      t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                      t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    // The quaternion must have unit length, as nothing normalises it here. With x = y = 0 and z =
    // w = 0.7071 the first row is (0, 1, 0, 0), the same as RotationZ(pi/2).
    const FLOAT x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, FLOAT yaw, FLOAT pitch, FLOAT roll) {
    // With row vectors the product below applies roll first, then pitch, then yaw; changing the
    // order gives a different rotation. D3DXQuaternionRotationYawPitchRoll follows the same order.
    D3DXMATRIX r, p, y;
    D3DXMatrixRotationZ(&r, roll);
    D3DXMatrixRotationX(&p, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = r * p * y;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, FLOAT fovY, FLOAT aspect, FLOAT zn, FLOAT zf) {
    // The angle is in radians and spans the full height, hence the half. For pi/2 the scale is 1,
    // and an aspect of 2 makes xScale 0.5.
    const FLOAT yScale = 1.0f / std::tan(fovY * 0.5f);
    const FLOAT xScale = yScale / aspect;
    // Maps view z = -zn to depth 0 and z = -zf to depth 1 after the division by w = -z; zn and zf
    // must differ. With zn = 1 and zf = 2, depth is -2: z = -1 gives 2 - 2 = 0, and z = -2 gives
    // (4 - 2) / 2 = 1.
    const FLOAT depth = zf / (zn - zf);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, depth, -1, 0, 0, zn * depth, 0);
    return out;
}

// The camera sits at eye looking down its -z towards at; x points right, y up.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // Points from the target back to the eye, because the view looks along -z. Eye and target must
    // not coincide, or there is no direction to normalise.
    D3DXVECTOR3 zAxis = *eye - *at, xAxis, yAxis;
    D3DXVec3Normalize(&zAxis, &zAxis);
    // The operand order makes the axes right-handed. An up vector parallel to the view direction
    // gives a zero cross product and no usable x axis.
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    // Already of unit length, since both operands are perpendicular unit vectors. The axes fill
    // the columns below, and the last row moves the eye to the origin: with the eye at (0, 0, 5),
    // the target at the origin and y up, that row is (0, 0, -5, 1).
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z,
                      0, -D3DXVec3Dot(&xAxis, eye), -D3DXVec3Dot(&yAxis, eye), -D3DXVec3Dot(&zAxis, eye), 1);
    return out;
}
