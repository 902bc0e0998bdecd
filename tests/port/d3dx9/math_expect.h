/*
 * Compares D3DX matrices, vectors and quaternions component by component for gtest, and wraps two
 * D3DX calls so that they return values. The expect helpers use the non-fatal EXPECT_NEAR, so one
 * call reports each component that is off and the test carries on. The tolerance is absolute, not
 * relative to the size of the values.
 */
#pragma once
// Comparisons of D3DX values within a tolerance for single-precision arithmetic.

#include <d3dx9math.h>

#include <gtest/gtest.h>

constexpr float mathTolerance = 1e-5f;

inline void expectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected,
                             float tolerance = mathTolerance) {
    for (UINT row = 0; row < 4; ++row) {
        for (UINT col = 0; col < 4; ++col) {
            EXPECT_NEAR(actual(row, col), expected(row, col), tolerance)
                << "at row " << row << ", column " << col;
        }
    }
}

inline void expectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected,
                             float tolerance = mathTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectQuaternionNear(const D3DXQUATERNION& actual, const D3DXQUATERNION& expected,
                                 float tolerance = mathTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The D3DX call returns the address of out, and dereferencing it copies the result before the
// local goes away.
inline D3DXVECTOR3 transformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &v, &m);
}

inline D3DXMATRIX identityMatrix() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}
