/*
 * A pair of floats with vector arithmetic, defined entirely in the header. Operations return new
 * values, and only the compound assignments change the vector they are called on. Vector3.h
 * includes this header, so the dependency must not be turned round.
 */
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

namespace qm {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector in the same direction, or zero for a (near) zero vector.
    Vector2 Normalized() const {
        float m = Magnitude();
        // The threshold stops a tiny vector from being blown up into a direction made of rounding
        // noise.
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // A t outside [0, 1] yields an endpoint: 1.5 gives b.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Short vectors, zero included, return before the root and the division. Limiting (6, 8)
        // to 5 finds 100 > 25 and scales by 0.5 to (3, 4).
        if (sqr <= maxLength * maxLength) return v;
        float scale = maxLength / std::sqrt(sqr);
        return {v.x * scale, v.y * scale};
    }
    // Multiplies component by component; Dot is the product that sums.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so computed values that differ only by
    // rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace qm
