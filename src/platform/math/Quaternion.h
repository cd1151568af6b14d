#pragma once

#include "platform/math/Vector3.h"

namespace qm {

/// A rotation. Euler angles are in degrees and applied z first, then x, then y
/// (roll, pitch, yaw), matching the left-handed world of Vector3.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation of `degrees` around `axis` (any length but zero).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation whose +z looks along `forward` and whose +y is as close to
    /// `up` as it can be. A zero `forward` gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// The rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle between two rotations in degrees [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns `from` toward `to` by at most `maxDegreesDelta` degrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);

    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vector3 EulerAngles() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// `v` turned by this rotation. Inline: positions and directions are
    /// turned many thousand times a frame.
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v), with q the vector part.
        const Vector3 q{x, y, z};
        const Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace qm
