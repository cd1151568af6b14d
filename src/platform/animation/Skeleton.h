#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm {

/// A joint's place relative to its parent: translation · rotation · scale.
struct JointPose {
    Vector3 translation;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    /// `a` turned toward `b` by `t` in [0, 1] (rotations the short way round).
    static JointPose Blend(const JointPose& a, const JointPose& b, float t);
};

/// An affine transform as a 3×4 matrix stored column by column: three axes,
/// then the translation (m[9..11]). What skinning multiplies vertices by.
struct JointMatrix {
    std::array<float, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    static JointMatrix FromPose(const JointPose& pose);
    /// From a column-major 4×4 (the bottom row is dropped).
    static JointMatrix FromColumns(const float* m16);
    JointMatrix operator*(const JointMatrix& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 translation() const { return {m[9], m[10], m[11]}; }
    /// Whether every entry is within `tolerance` of `o`'s.
    bool Near(const JointMatrix& o, float tolerance) const;
};

// Called per joint per fighter per frame: defined here so they inline.

inline JointPose JointPose::Blend(const JointPose& a, const JointPose& b, float t) {
    JointPose out;
    out.translation = Vector3::LerpUnclamped(a.translation, b.translation, t);
    out.scale = Vector3::LerpUnclamped(a.scale, b.scale, t);
    // Normalised linear blend: between close poses as good as a slerp, and cheaper.
    const float sign = Quaternion::Dot(a.rotation, b.rotation) < 0.0f ? -1.0f : 1.0f;
    const Quaternion q{a.rotation.x + (sign * b.rotation.x - a.rotation.x) * t,
                       a.rotation.y + (sign * b.rotation.y - a.rotation.y) * t,
                       a.rotation.z + (sign * b.rotation.z - a.rotation.z) * t,
                       a.rotation.w + (sign * b.rotation.w - a.rotation.w) * t};
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float inverse = length2 > 1e-12f ? 1.0f / std::sqrt(length2) : 0.0f;
    out.rotation = inverse > 0.0f ? Quaternion{q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse}
                                  : Quaternion::identity();
    return out;
}

inline JointMatrix JointMatrix::FromPose(const JointPose& p) {
    const Quaternion& q = p.rotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    JointMatrix r;
    r.m = {(1.0f - 2.0f * (yy + zz)) * p.scale.x,
           2.0f * (xy + wz) * p.scale.x,
           2.0f * (xz - wy) * p.scale.x,
           2.0f * (xy - wz) * p.scale.y,
           (1.0f - 2.0f * (xx + zz)) * p.scale.y,
           2.0f * (yz + wx) * p.scale.y,
           2.0f * (xz + wy) * p.scale.z,
           2.0f * (yz - wx) * p.scale.z,
           (1.0f - 2.0f * (xx + yy)) * p.scale.z,
           p.translation.x,
           p.translation.y,
           p.translation.z};
    return r;
}

inline JointMatrix JointMatrix::operator*(const JointMatrix& o) const {
    JointMatrix r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 3; ++row) {
            float v = m[static_cast<std::size_t>(row)] * o.m[static_cast<std::size_t>(c * 3)] +
                      m[static_cast<std::size_t>(3 + row)] * o.m[static_cast<std::size_t>(c * 3 + 1)] +
                      m[static_cast<std::size_t>(6 + row)] * o.m[static_cast<std::size_t>(c * 3 + 2)];
            if (c == 3) v += m[static_cast<std::size_t>(9 + row)];
            r.m[static_cast<std::size_t>(c * 3 + row)] = v;
        }
    }
    return r;
}

/// The joints a skinned model bends on: names, parents (always before their
/// children), the pose at rest, and the inverse bind matrices that take the
/// model's vertices into each joint's space. Shared read-only by every
/// fighter that shows the model.
struct Skeleton {
    struct Joint {
        std::string name;
        int parent = -1;  ///< index, or -1 for a root joint
        JointPose rest;
        JointMatrix inverseBind;
    };

    std::vector<Joint> joints;
    /// Placed above the root joints (the nodes of the file above the skeleton).
    JointMatrix root;

    /// Index of the joint named `name`, or -1.
    int Find(std::string_view name) const;
};

}  // namespace qm
