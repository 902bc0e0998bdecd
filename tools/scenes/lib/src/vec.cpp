/*
 * Builds affine transforms as three basis vectors plus an origin, and flattens them into matrices.
 * Each builder leaves to the default Transform whatever it does not set: translation writes the
 * origin alone, scaling and rotation the basis alone. lookAt assembles its own basis and passes
 * through toMatrix.
 */
#include "scenes/vec.h"

namespace scenes {

Vec3 Transform::normal(Vec3 n) const {
    // Rows of the inverse transpose are the cross products of the basis pairs (scaled by 1/det,
    // which normalisation removes; a mirroring basis flips them, so keep the determinant's sign).
    Vec3 c0 = cross(basis[1], basis[2]);
    Vec3 c1 = cross(basis[2], basis[0]);
    Vec3 c2 = cross(basis[0], basis[1]);
    float det = dot(basis[0], c0);
    Vec3 r = c0 * n.x + c1 * n.y + c2 * n.z;
    return normalize(det < 0 ? -r : r);
}

Transform translation(Vec3 offset) {
    Transform t;
    t.origin = offset;
    return t;
}

Transform scaling(Vec3 factors) {
    Transform t;
    t.basis[0] = {factors.x, 0, 0};
    t.basis[1] = {0, factors.y, 0};
    t.basis[2] = {0, 0, factors.z};
    return t;
}

Transform rotation(Vec3 axis, float degrees) {
    // The rotation formula below holds for a unit axis only.
    Vec3 a = normalize(axis);
    float c = std::cos(radians(degrees));
    float s = std::sin(radians(degrees));
    auto rotate = [&](Vec3 v) { return v * c + cross(a, v) * s + a * (dot(a, v) * (1 - c)); };
    Transform t;
    t.basis[0] = rotate({1, 0, 0});
    t.basis[1] = rotate({0, 1, 0});
    t.basis[2] = rotate({0, 0, 1});
    return t;
}

// The result applies a first and then b, because a's axes and origin are pushed through b.
Transform compose(const Transform& a, const Transform& b) {
    Transform t;
    for (int i = 0; i < 3; ++i) {
        t.basis[i] = b.direction(a.basis[i]);
    }
    t.origin = b.point(a.origin);
    return t;
}

Matrix4 toMatrix(const Transform& t) {
    Matrix4 out;
    for (int column = 0; column < 3; ++column) {
        // Basis vectors become columns, so basis[1].y lands in m[5].
        out.m[0 + column] = t.basis[column].x;
        out.m[4 + column] = t.basis[column].y;
        out.m[8 + column] = t.basis[column].z;
    }
    out.m[3] = t.origin.x;
    out.m[7] = t.origin.y;
    out.m[11] = t.origin.z;
    return out;
}

// This is the camera's placement, not its inverse: the third axis points from target back to eye.
// up must not be parallel to that axis.
Matrix4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 back = normalize(eye - target);
    Vec3 right = normalize(cross(up, back));
    Transform t;
    t.basis[0] = right;
    t.basis[1] = cross(back, right);
    t.basis[2] = back;
    t.origin = eye;
    return toMatrix(t);
}

} // namespace scenes
