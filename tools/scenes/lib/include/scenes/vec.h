#pragma once

#include <cmath>

namespace scenes {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
inline Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
inline bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Unit vector along a; a zero vector stays zero rather than becoming NaN.
inline Vec3 normalize(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec3{};
}

constexpr float pi = 3.14159265358979f;

inline float radians(float degrees) {
    return degrees * (pi / 180.0f);
}

// Affine transform for points: p' = basis[0] * p.x + basis[1] * p.y + basis[2] * p.z + origin.
struct Transform {
    Vec3 basis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 origin;

    Vec3 point(Vec3 p) const { return basis[0] * p.x + basis[1] * p.y + basis[2] * p.z + origin; }
    Vec3 direction(Vec3 d) const { return basis[0] * d.x + basis[1] * d.y + basis[2] * d.z; }
    // Normals go through the inverse transpose, so they stay perpendicular under non-uniform scale.
    Vec3 normal(Vec3 n) const;
};

Transform translation(Vec3 offset);
Transform scaling(Vec3 factors);
Transform rotation(Vec3 axis, float degrees);
// a applied first, then b.
Transform compose(const Transform& a, const Transform& b);

// The 16 numbers of a COLLADA <matrix>: row after row, column vectors, translation in the last column.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix4 toMatrix(const Transform& t);

// A camera pose at eye looking at target: COLLADA cameras look down their local -Z with +Y up.
Matrix4 lookAt(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});

} // namespace scenes
