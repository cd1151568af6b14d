#pragma once

#include <array>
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
