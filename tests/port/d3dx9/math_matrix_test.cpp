/*
 * Checks the D3DX matrix functions against hand-computed values, against one another and by moving
 * points through the results. The tests share one convention: a point is a row vector on the left
 * of the matrix, so in a * b the matrix a acts first, and a translation sits in the fourth row.
 * The small builders return matrices by value so that products can be written as expressions.
 * Rounded results go through the tolerance helpers, while EXPECT_EQ demands an exact match.
 */
#include "math_expect.h"

#include <cmath>

namespace {

constexpr float halfPi = D3DX_PI / 2.0f;

D3DXMATRIX translation(float x, float y, float z) {
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, z);
}

D3DXMATRIX scaling(float x, float y, float z) {
    D3DXMATRIX m;
    return *D3DXMatrixScaling(&m, x, y, z);
}

D3DXMATRIX rotationAxis(D3DXVECTOR3 axis, float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationAxis(&m, &axis, angle);
}

} // namespace

TEST(D3dxMatrix, RotationsTurnRightHandedForRowVectors) {
    D3DXMATRIX x, y, z;
    D3DXMatrixRotationX(&x, halfPi);
    D3DXMatrixRotationY(&y, halfPi);
    D3DXMatrixRotationZ(&z, halfPi);
    expectVectorNear(transformCoord({1, 0, 0}, z), {0, 1, 0});
    expectVectorNear(transformCoord({0, 1, 0}, x), {0, 0, 1});
    expectVectorNear(transformCoord({0, 0, 1}, y), {1, 0, 0});
    // The row vector (1, 0, 0) picks out the first row, so a positive turn about z needs +sin in
    // _12 and -sin in _21. A matrix laid out for column vectors would have the two signs swapped.
    EXPECT_FLOAT_EQ(z._12, 1.0f);
    EXPECT_FLOAT_EQ(z._21, -1.0f);
}

TEST(D3dxMatrix, RotationAboutAUnitAxisEqualsTheAxisRotation) {
    struct Case {
        D3DXVECTOR3 axis;
        // The three single-axis functions share this signature, so one loop can hold each of them
        // against the general axis function.
        D3DXMATRIX* (*rotation)(D3DXMATRIX*, FLOAT);
    };
    const Case cases[] = {{{1, 0, 0}, D3DXMatrixRotationX},
                          {{0, 1, 0}, D3DXMatrixRotationY},
                          {{0, 0, 1}, D3DXMatrixRotationZ},
                          {{0, 0, 7}, D3DXMatrixRotationZ}}; // the axis is normalized first
    for (const Case& c : cases) {
        for (float angle : {0.3f, -1.2f, 2.9f}) {
            D3DXMATRIX expected;
            c.rotation(&expected, angle);
            SCOPED_TRACE(angle);
            expectMatrixNear(rotationAxis(c.axis, angle), expected);
        }
    }
}

TEST(D3dxMatrix, RotationAboutAnAxisKeepsTheAxisAndTurnsAPerpendicular) {
    // This axis has length √3, so the result also depends on the function normalizing it.
    const D3DXVECTOR3 axis(1, 1, 1);
    const D3DXMATRIX m = rotationAxis(axis, 2.0f * D3DX_PI / 3.0f);
    expectVectorNear(transformCoord(axis, m), axis);
    // A third of a turn about the diagonal cycles the unit axes x -> y -> z.
    expectVectorNear(transformCoord({1, 0, 0}, m), {0, 1, 0});
    expectVectorNear(transformCoord({0, 1, 0}, m), {0, 0, 1});
}

TEST(D3dxMatrix, ProductAppliesTheLeftMatrixFirst) {
    // The origin moves to (1, 2, 3) and is then doubled to (2, 4, 6). In the other order the
    // scaling leaves the origin in place and just the move shows.
    const D3DXMATRIX translateThenScale = translation(1, 2, 3) * scaling(2, 2, 2);
    expectVectorNear(transformCoord({0, 0, 0}, translateThenScale), {2, 4, 6});
    const D3DXMATRIX scaleThenTranslate = scaling(2, 2, 2) * translation(1, 2, 3);
    expectVectorNear(transformCoord({0, 0, 0}, scaleThenTranslate), {1, 2, 3});

    D3DXMATRIX product;
    const D3DXMATRIX a = translation(1, 2, 3), b = scaling(2, 2, 2);
    EXPECT_EQ(D3DXMatrixMultiply(&product, &a, &b), &product);
    EXPECT_EQ(product, translateThenScale);
}

TEST(D3dxMatrix, MultiplyMayWriteOverAnOperand) {
    D3DXMATRIX z;
    D3DXMatrixRotationZ(&z, 0.7f);
    D3DXMATRIX m = translation(1, 2, 3);
    // Computed before the call below, because that call overwrites its own left operand. A
    // multiply that stored elements straight into the output would go on to read values it had
    // already replaced.
    const D3DXMATRIX expected = m * z;
    D3DXMatrixMultiply(&m, &m, &z);
    EXPECT_EQ(m, expected);
    // Here both operands are the destination.
    m *= m;
    expectMatrixNear(m, expected * expected);
}

TEST(D3dxMatrix, ElementsAreAddressedByRowAndColumn) {
    const D3DXMATRIX m = translation(4, 5, 6);
    EXPECT_EQ(m(3, 0), 4.0f);
    EXPECT_EQ(m(3, 2), 6.0f);
    EXPECT_EQ(m._42, 5.0f);
    const FLOAT* rowByRow = m;
    // Index 13 is row 3, column 1 (3 * 4 + 1), the same element as _42, whose digits count from 1.
    EXPECT_EQ(rowByRow[13], 5.0f);
    EXPECT_EQ(D3DXMATRIX(rowByRow), m);
}

TEST(D3dxMatrix, InverseUndoesTheMatrix) {
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, 0.4f, -1.1f, 2.3f);
    const D3DXMATRIX general(2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -2, 7, 1);
    // The last case has zeros along its whole diagonal, so an elimination that did not exchange
    // rows would divide by zero at once. Its fourth column is not (0, 0, 0, 1) either, which rules
    // out a shortcut for affine matrices.
    const D3DXMATRIX cases[] = {rotation * translation(3, -4, 5), scaling(2, -3, 0.5f) * translation(1, 2, 3),
                                general, D3DXMATRIX(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0)};
    for (const D3DXMATRIX& m : cases) {
        D3DXMATRIX inverse;
        EXPECT_EQ(D3DXMatrixInverse(&inverse, nullptr, &m), &inverse);
        expectMatrixNear(m * inverse, identityMatrix());
        expectMatrixNear(inverse * m, identityMatrix());
    }
}

TEST(D3dxMatrix, InverseReportsTheDeterminant) {
    D3DXMATRIX inverse;
    FLOAT determinant = 0;
    const D3DXMATRIX m = scaling(2, 3, 4) * translation(5, 6, 7);
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &m), nullptr);
    // The scaling gives 2 * 3 * 4 = 24, and the translation contributes a factor of 1.
    EXPECT_FLOAT_EQ(determinant, 24.0f);
    // Inverting a product reverses its order: the move is undone first, then the scaling.
    expectMatrixNear(inverse, translation(-5, -6, -7) * scaling(0.5f, 1.0f / 3.0f, 0.25f));

    const D3DXMATRIX swapRows(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &swapRows), nullptr);
    EXPECT_FLOAT_EQ(determinant, -1.0f);
}

TEST(D3dxMatrix, SingularMatrixHasNoInverse) {
    const D3DXMATRIX cases[] = {
        scaling(1, 0, 1), D3DXMATRIX(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0), // two rows proportional
        D3DXMATRIX(1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0),                   // a zero row
    };
    for (const D3DXMATRIX& m : cases) {
        // The starting values reveal what a failed call writes: the determinant must go from 1 to
        // 0, while the output matrix must stay untouched.
        D3DXMATRIX inverse = translation(9, 9, 9);
        FLOAT determinant = 1;
        EXPECT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), nullptr);
        EXPECT_EQ(determinant, 0.0f);
        EXPECT_EQ(inverse, translation(9, 9, 9));
    }
}

TEST(D3dxMatrix, TransposeSwapsRowsAndColumns) {
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &m);
    EXPECT_EQ(t, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(D3dxMatrix, YawPitchRollRollsFirstThenPitchesThenYaws) {
    const float yaw = 0.5f, pitch = -0.8f, roll = 1.3f;
    D3DXMATRIX m, x, y, z;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    D3DXMatrixRotationZ(&z, roll);
    // The arguments run yaw, pitch, roll, the reverse of the order in which the turns act on a row
    // vector.
    expectMatrixNear(m, z * x * y);
}

TEST(D3dxMatrix, PerspectiveMapsNearToDepthZeroAndFarToDepthOne) {
    D3DXMATRIX p;
    EXPECT_EQ(D3DXMatrixPerspectiveFovRH(&p, halfPi, 2.0f, 1.0f, 100.0f), &p);
    // With near 1 and far 100 this is far / (near - far), about -1.0101. It appears twice in the
    // matrix because the last row holds near times the same value, and near is 1. The 90 degree
    // field of view gives a y scale of 1, which the aspect ratio of 2 halves to 0.5 for x.
    const float depth = 100.0f / (1.0f - 100.0f);
    expectMatrixNear(p, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, depth, -1, 0, 0, depth, 0));

    EXPECT_NEAR(transformCoord({0, 0, -1}, p).z, 0.0f, mathTolerance);
    EXPECT_NEAR(transformCoord({0, 0, -100}, p).z, 1.0f, mathTolerance);
    // At z = -10 the matrix gives 10.101 - 1.0101 = 9.0909 with w = 10, so the depth is about
    // 0.909. x and y must not affect it.
    EXPECT_NEAR(transformCoord({3, -2, -10}, p).z, (100.0f / 99.0f) * (1.0f - 1.0f / 10.0f), mathTolerance);
    // The edges of the field of view reach the edges of clip space.
    expectVectorNear(transformCoord({20, 10, -10}, p), {1, 1, transformCoord({0, 0, -10}, p).z});
}

TEST(D3dxMatrix, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
    struct Case {
        D3DXVECTOR3 eye, at, up;
    };
    const Case cases[] = {{{2, 3, 4}, {2, 3, 0}, {0, 1, 0}},
                          {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                          {{-5, 12, 7}, {3, -1, 2}, {0, 1, 0}},
                          {{1, 2, 3}, {1, 2, 10}, {0.3f, 1, 0}}};
    for (const Case& c : cases) {
        D3DXMATRIX view;
        EXPECT_EQ(D3DXMatrixLookAtRH(&view, &c.eye, &c.at, &c.up), &view);
        D3DXVECTOR3 toTarget = c.at - c.eye;
        expectVectorNear(transformCoord(c.eye, view), {0, 0, 0});
        expectVectorNear(transformCoord(c.at, view), {0, 0, -D3DXVec3Length(&toTarget)});
        // The up vector may be tilted against the view direction and need not have unit length, so
        // the exact height of this point varies between cases. What must hold is that it lies
        // above the eye with no sideways offset.
        const D3DXVECTOR3 above = transformCoord(c.eye + c.up, view);
        EXPECT_GT(above.y, 0.0f);
        EXPECT_NEAR(above.x, 0.0f, mathTolerance);
        FLOAT determinant = 0;
        D3DXMATRIX inverse;
        D3DXMatrixInverse(&inverse, &determinant, &view);
        EXPECT_NEAR(determinant, 1.0f, mathTolerance); // a rotation, never a mirror
    }
}

TEST(D3dxMatrix, LookAtHasTheKnownLayout) {
    const D3DXVECTOR3 eye(2, 3, 4), at(2, 3, 0), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    EXPECT_EQ(view, translation(-2, -3, -4));

    const D3DXVECTOR3 origin(0, 0, 0), alongX(1, 0, 0);
    D3DXMatrixLookAtRH(&view, &origin, &alongX, &up);
    // Looking along +x, the camera's right is world +z and its backward axis is world -x. These
    // axes form the columns, so the first column is (0, 0, 1) and the third is (-1, 0, 0).
    expectMatrixNear(view, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1));
}
