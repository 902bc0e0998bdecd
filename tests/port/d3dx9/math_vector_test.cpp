/*
 * Checks the D3DX vector, plane and colour helpers on small inputs whose results can be worked out
 * by hand. Most expected values follow from 3-4-5 triangles or simple scales.
 */
#include "math_expect.h"

TEST(D3dxVector, NormalizeScalesToUnitLengthAndKeepsZero) {
    const D3DXVECTOR3 v(3, 0, -4), zero(0, 0, 0);
    D3DXVECTOR3 out;
    EXPECT_EQ(D3DXVec3Normalize(&out, &v), &out);
    expectVectorNear(out, {0.6f, 0, -0.8f});
    EXPECT_EQ(*D3DXVec3Normalize(&out, &zero), zero);
}

TEST(D3dxVector, CrossIsRightHanded) {
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    D3DXVECTOR3 out;
    EXPECT_EQ(*D3DXVec3Cross(&out, &x, &y), D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(*D3DXVec3Cross(&out, &y, &x), D3DXVECTOR3(0, 0, -1));
}

TEST(D3dxVector, TransformsTreatPointsAndDirectionsApart) {
    D3DXMATRIX m, scale, move;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    D3DXMatrixTranslation(&move, 10, 20, 30);
    m = scale * move;
    const D3DXVECTOR3 v(1, 2, 3);
    D3DXVECTOR3 out;
    // The point is doubled to (2, 4, 6) and then moved. The direction below skips the move, as if
    // its w were 0.
    expectVectorNear(*D3DXVec3TransformCoord(&out, &v, &m), {12, 24, 36});
    expectVectorNear(*D3DXVec3TransformNormal(&out, &v, &m), {2, 4, 6});
    const D3DXVECTOR4 h(1, 2, 3, 0.5f);
    D3DXVECTOR4 h2;
    // The translation is weighted by w: 2 + 10 * 0.5 = 7. Nothing is divided by w, which stays
    // 0.5.
    EXPECT_EQ(*D3DXVec4Transform(&h2, &h, &m), D3DXVECTOR4(7, 14, 21, 0.5f));
}

TEST(D3dxVector, TransformCoordDividesByW) {
    const D3DXMATRIX halveW(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f);
    // w comes out as 0.5, so dividing by it doubles the point.
    expectVectorNear(transformCoord({1, 2, 3}, halveW), {2, 4, 6});
}

TEST(D3dxPlane, FromPointNormalPassesThroughThePoint) {
    const D3DXVECTOR3 point(1, 2, 3), normal(0, 0.6f, 0.8f);
    D3DXPLANE plane;
    EXPECT_EQ(D3DXPlaneFromPointNormal(&plane, &point, &normal), &plane);
    EXPECT_FLOAT_EQ(plane.a, 0.0f);
    EXPECT_FLOAT_EQ(plane.b, 0.6f);
    EXPECT_FLOAT_EQ(plane.c, 0.8f);
    // d is minus the dot product of normal and point: -(0.6 * 2 + 0.8 * 3) = -3.6.
    EXPECT_FLOAT_EQ(plane.d, -3.6f);
}

TEST(D3dxColor, ConvertsToAndFromArgb) {
    // The bytes run alpha, red, green, blue from the top: 0x80 is 128 and 0x40 is 64.
    const D3DXCOLOR c(D3DCOLOR(0x80FF4000));
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_EQ(D3DCOLOR(c), 0x80FF4000u);
    // Out-of-range channels clamp; in range they round to the nearest byte.
    EXPECT_EQ(D3DCOLOR(D3DXCOLOR(1.5f, -0.5f, 0.5f, 1.0f)), 0xFFFF0080u);
}
