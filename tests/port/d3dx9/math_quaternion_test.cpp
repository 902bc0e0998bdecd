/*
 * Checks D3DX quaternions by converting them to and from matrices and by interpolating between
 * known turns. Expected values come from turn, which builds a quaternion directly from sine and
 * cosine, independently of the D3DX functions. Two comparisons are in use: expectQuaternionNear
 * also fixes the sign, while expectSameRotation accepts either sign and suits results where q and
 * -q are equally right.
 */
#include "math_expect.h"

#include <cmath>

namespace {

// The unit quaternion of a turn by angle about a unit axis.
D3DXQUATERNION turn(D3DXVECTOR3 axis, float angle) {
    // A quaternion carries half the angle: a 90 degree turn about z is (0, 0, sin 45°, cos 45°).
    // The axis is not normalized here, so a longer one would give a quaternion that is not of unit
    // length.
    const float s = std::sin(angle / 2.0f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

D3DXQUATERNION slerp(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float t) {
    D3DXQUATERNION out;
    return *D3DXQuaternionSlerp(&out, &a, &b, t);
}

// q and -q are the same rotation.
void expectSameRotation(const D3DXQUATERNION& actual, const D3DXQUATERNION& expected) {
    // A negative dot product means the two lie on opposite sides, so actual is flipped before the
    // components are compared. Near a half turn w is close to 0, and rounding can decide the sign.
    const float sign = D3DXQuaternionDot(&actual, &expected) < 0.0f ? -1.0f : 1.0f;
    expectQuaternionNear(actual * sign, expected);
}

const D3DXVECTOR3 zAxis(0, 0, 1);
const D3DXQUATERNION identity(0, 0, 0, 1);

} // namespace

TEST(D3dxQuaternion, MatrixOfATurnEqualsTheAxisRotation) {
    const float angle = 0.9f;
    D3DXMATRIX fromQuaternion, fromAxis;
    const D3DXQUATERNION q = turn({0, 0.6f, 0.8f}, angle);
    const D3DXVECTOR3 axis(0, 0.6f, 0.8f);
    D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
    D3DXMatrixRotationAxis(&fromAxis, &axis, angle);
    expectMatrixNear(fromQuaternion, fromAxis);
}

TEST(D3dxQuaternion, RotationMatrixRoundTrips) {
    // Angles near a half turn make w small and take the branches led by x, y or z.
    struct Case {
        D3DXVECTOR3 axis;
        float angle;
    };
    // The axes have unit length, as turn requires; for example 0.48² + 0.6² + 0.64² = 1. At 3.0
    // radians w is cos 1.5, about 0.07.
    const Case cases[] = {
        {{0, 0, 1}, 0.0f},       {{1, 0, 0}, 0.5f},        {{0, 1, 0}, -2.0f},   {{0.6f, 0, 0.8f}, 1.7f},
        {{1, 0, 0}, D3DX_PI},    {{0, 1, 0}, 3.1f},        {{0, 0, 1}, D3DX_PI}, {{0.48f, 0.6f, 0.64f}, 3.0f},
        {{0, 0.8f, 0.6f}, 2.9f}, {{0.8f, 0.6f, 0}, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        D3DXMATRIX m, back;
        D3DXMatrixRotationAxis(&m, &c.axis, c.angle);
        D3DXQUATERNION q;
        EXPECT_EQ(D3DXQuaternionRotationMatrix(&q, &m), &q);
        expectSameRotation(q, turn(c.axis, c.angle));
        D3DXMatrixRotationQuaternion(&back, &q);
        // No sign handling is needed here, since q and -q produce the same matrix.
        expectMatrixNear(back, m);
    }
}

TEST(D3dxQuaternion, YawPitchRollIsTheMatrixOfTheSameName) {
    // Each row is yaw, pitch, roll. The third puts the pitch close to 90 degrees, where yaw and
    // roll turn about nearly the same axis.
    const float angles[][3] = {{0.5f, -0.8f, 1.3f}, {3.0f, 0.1f, -2.5f}, {0, 1.5f, 0}, {-1.0f, 0, 0}};
    for (const auto& a : angles) {
        D3DXQUATERNION q;
        D3DXMATRIX fromQuaternion, expected;
        D3DXQuaternionRotationYawPitchRoll(&q, a[0], a[1], a[2]);
        D3DXMatrixRotationYawPitchRoll(&expected, a[0], a[1], a[2]);
        D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
        expectMatrixNear(fromQuaternion, expected);
        EXPECT_NEAR(D3DXQuaternionDot(&q, &q), 1.0f, mathTolerance);
    }
    D3DXQUATERNION yawOnly;
    D3DXQuaternionRotationYawPitchRoll(&yawOnly, 1.0f, 0, 0);
    expectQuaternionNear(yawOnly, turn({0, 1, 0}, 1.0f));
}

TEST(D3dxQuaternion, SlerpReachesBothEndsAndHalvesTheAngle) {
    const D3DXQUATERNION quarter = turn(zAxis, D3DX_PI / 2.0f);
    expectQuaternionNear(slerp(identity, quarter, 0.0f), identity);
    expectQuaternionNear(slerp(identity, quarter, 1.0f), quarter);
    expectQuaternionNear(slerp(identity, quarter, 0.5f), turn(zAxis, D3DX_PI / 4.0f));
    expectQuaternionNear(slerp(identity, quarter, 0.25f), turn(zAxis, D3DX_PI / 8.0f));
    const D3DXQUATERNION mid = slerp(identity, quarter, 0.5f);
    // A plain linear blend would fail here: halfway between these two its squared length is about
    // 0.85.
    EXPECT_NEAR(D3DXQuaternionDot(&mid, &mid), 1.0f, mathTolerance);
}

TEST(D3dxQuaternion, SlerpTakesTheShorterArc) {
    // -q names the same quarter turn; the path must still be the 45 degree one, not the long way round.
    const D3DXQUATERNION negatedQuarter = -turn(zAxis, D3DX_PI / 2.0f);
    // The dot product of the inputs is negative, so one end has to be flipped before
    // interpolating. Either sign of the result is accepted.
    expectSameRotation(slerp(identity, negatedQuarter, 0.5f), turn(zAxis, D3DX_PI / 4.0f));
    // From 170 to -170 degrees about z is 20 degrees through 180, not 340 back through 0.
    const D3DXQUATERNION from = turn(zAxis, 170.0f * D3DX_PI / 180.0f);
    const D3DXQUATERNION to = turn(zAxis, -170.0f * D3DX_PI / 180.0f);
    expectSameRotation(slerp(from, to, 0.5f), turn(zAxis, D3DX_PI));
}

TEST(D3dxQuaternion, SlerpOfNearlyEqualRotationsStaysBetweenThem) {
    // These differ by so little that their dot product rounds to 1, and dividing by the sine of
    // the arc would break down. The midpoint is still about 2.5e-5 from either end in z, more than
    // the tolerance, so returning an end would fail.
    const D3DXQUATERNION a = turn(zAxis, 0.3f), b = turn(zAxis, 0.3001f);
    expectQuaternionNear(slerp(a, b, 0.5f), turn(zAxis, 0.30005f));
    expectQuaternionNear(slerp(a, a, 0.7f), a);
}

TEST(D3dxQuaternion, NormalizeScalesToUnitLength) {
    const D3DXQUATERNION q(0, 3, 0, 4), zero(0, 0, 0, 0);
    D3DXQUATERNION out;
    expectQuaternionNear(*D3DXQuaternionNormalize(&out, &q), {0, 0.6f, 0, 0.8f});
    // A zero quaternion has no direction to keep, so it must come back as zero instead of a
    // division by zero.
    EXPECT_EQ(*D3DXQuaternionNormalize(&out, &zero), zero);
}
