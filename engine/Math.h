/*
 * Supplies the vectors, angle helpers and affine map that place things in the world. A transform
 * is built with Affine2::trs, chained with operator* and undone with inverse; transformPoint then
 * moves points through it, and transformVector does the same for directions. Angles are degrees at
 * every interface and become radians only inside the trigonometric calls. Everything is a plain
 * value, with no shared state.
 */
#pragma once
// Small vector and transform maths for the 2D world: positions are Vec3 (z is depth),
// rotations are degrees about z, and an Affine2 maps 2D points between spaces.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float sqrLength() const { return x * x + y * y; }
    // A vector of length 1e-12 or less comes back as zero instead of being divided by almost
    // nothing, so callers can't count on a unit length.
    [[nodiscard]] Vec2 normalized() const {
        float l = length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z part of the 3D cross product: positive when b lies counter-clockwise from a, as (1, 0) and
// (0, 1) give 1, and zero when they are parallel.
constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}  // NOLINT: widening is natural
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is not clamped here or in the vector forms: from 0 to 10, t = 1.5 gives 15. Use clamp01 first
// where overshoot is unwanted.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Wraps an angle in degrees into (-180, 180].
inline float wrapAngle(float deg) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so a single correction
    // is enough. 540 becomes 180 and stays; -540 becomes -180 and is moved up to 180.
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    return deg;
}
// Positive angles turn from the x axis towards the y axis: (1, 0) by 90 degrees gives about (0,
// 1).
inline Vec2 rotate(Vec2 v, float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
inline float angleOf(Vec2 v) {
    return std::atan2(v.y, v.x) * kRad2Deg;
}

// 2D affine map: p' = [a c; b d] p + t. Depth (z) is carried as a plain offset.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0, tz = 0;

    // Translate * Rotate(z, degrees) * Scale, the order of a scene transform.
    static Affine2 trs(Vec3 pos, float rotDeg, Vec2 scale) {
        // (a, b) is where the unit x axis lands and (c, d) where the unit y axis lands, each
        // stretched by its own scale. With 90 degrees and scale (2, 3), b is 2 and c is -3, so the
        // point (1, 1) goes to about (-3, 2) before pos is added.
        float cs = std::cos(rotDeg * kDeg2Rad), sn = std::sin(rotDeg * kDeg2Rad);
        Affine2 m;
        m.a = cs * scale.x;
        m.b = sn * scale.x;
        m.c = -sn * scale.y;
        m.d = cs * scale.y;
        m.tx = pos.x;
        m.ty = pos.y;
        m.tz = pos.z;
        return m;
    }
    // The product applies o first and this map second, so a parent goes on the left of its child.
    // The offset of o passes through this map's linear part before tx and ty are added, while
    // depths simply add up.
    Affine2 operator*(const Affine2& o) const {
        Affine2 m;
        m.a = a * o.a + c * o.b;
        m.b = b * o.a + d * o.b;
        m.c = a * o.c + c * o.d;
        m.d = b * o.c + d * o.d;
        m.tx = a * o.tx + c * o.ty + tx;
        m.ty = b * o.tx + d * o.ty + ty;
        m.tz = tz + o.tz;
        return m;
    }
    [[nodiscard]] Vec3 transformPoint(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
    }
    [[nodiscard]] Vec2 transformPoint(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Leaves out the translation, as a direction or a difference of two points must not shift with
    // the origin.
    [[nodiscard]] Vec2 transformVector(Vec2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // The factor by which areas grow; negative when the map mirrors, zero when it flattens the
    // plane.
    [[nodiscard]] float determinant() const { return a * d - b * c; }
    [[nodiscard]] Affine2 inverse() const {
        float det = determinant();
        // A flattened map, such as one with a zero scale, has no inverse. Its linear part and x, y
        // offset then become zero, sending points to the origin rather than to infinity.
        float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
        Affine2 m;
        m.a = d * inv;
        m.b = -b * inv;
        m.c = -c * inv;
        m.d = a * inv;
        // The offset has to be undone in the inverted axes, so these lines need m.a to m.d set
        // first. With scale 2 and tx = 6, a is 0.5 and tx is -3: x = 1 maps to 8, and 8 * 0.5 - 3
        // is 1 again.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        m.tz = -tz;
        return m;
    }
};

}  // namespace engine
