#pragma once

// The glTF reader's own parts, shared by its two sources: the builder that
// turns tinygltf's model into a ModelAsset, and the accessor reads it checks.

#include <tiny_gltf.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ModelAsset.h"

namespace qm::gltf {

// Limits on what one model may ask to allocate: far above any fighter.
inline constexpr std::size_t kMaxElements = 4'000'000;
inline constexpr std::size_t kMaxJoints = 255;
// Farther than this from its origin, a vertex or joint is a fault in its file, units.
inline constexpr float kMaxReach = 1.0e5f;

inline bool Finite(const JointMatrix& m) {
    for (float v : m.m) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxReach) return false;
    }
    return true;
}
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= kMaxReach &&
           std::fabs(v.y) <= kMaxReach && std::fabs(v.z) <= kMaxReach;
}

// glTF is right-handed with the same up and forward as the engine: x mirrors.
inline Vector3 Mirror(const double* v) {
    return {static_cast<float>(-v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
inline Quaternion MirrorRotation(const double* q) {
    return {static_cast<float>(q[0]), static_cast<float>(-q[1]), static_cast<float>(-q[2]),
            static_cast<float>(q[3])};
}
// S · M · S with S = diag(-1, 1, 1, 1), on a column-major 4×4.
inline void MirrorMatrix(float* m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((r == 0) != (c == 0)) m[c * 4 + r] = -m[c * 4 + r];
}

/// A primitive's attributes as read, before they become vertices.
struct PrimitiveArrays {
    std::vector<float> positions, normals, colors, weights;
    std::vector<std::uint32_t> joints, indices;
    int colorWidth = 4;
    std::size_t count = 0;  // vertices
};

/// Builds one ModelAsset from one parsed file; the first fault ends it.
class Builder {
public:
    Builder(const tinygltf::Model& gltf, ModelAsset& asset, std::string& error)
        : gltf_(gltf), asset_(asset), error_(error) {}

    bool Build();

    // The accessor's elements as floats (normalised integers mapped to [0, 1]).
    bool Floats(int accessorIndex, int components, std::vector<float>& out, const std::string& what);
    bool Integers(int accessorIndex, int components, std::vector<std::uint32_t>& out,
                  const std::string& what);

private:
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }
    const tinygltf::Accessor* Checked(int index, int components, const std::string& what,
                                      const std::uint8_t*& data, std::size_t& stride);
    bool BuildSkeleton();
    std::vector<std::size_t> ParentsFirst(const std::vector<int>& joints) const;
    bool ReadJoint(int node, const float* inverseBind, Skeleton::Joint& joint);
    bool BuildClips();
    bool BuildMaterials();
    bool BuildMeshes();
    bool ReadArrays(const tinygltf::Primitive& p, bool skinned, PrimitiveArrays& a, const std::string& where);
    bool BuildPrimitive(const tinygltf::Primitive& p, int rigidJoint, const float* rigid, ModelPrimitive& out,
                        const std::string& where);
    void LocalMatrix(const tinygltf::Node& node, float* m) const;
    void GlobalMatrix(int node, float* m) const;

    const tinygltf::Model& gltf_;
    ModelAsset& asset_;
    std::string& error_;
    std::vector<int> parentOf_;      // node -> parent node, -1 at the roots
    std::vector<int> jointOfNode_;   // node -> skeleton joint, -1 elsewhere
    std::vector<int> skinJointMap_;  // skin's joint index -> skeleton joint
    int skin_ = -1;
};

}  // namespace qm::gltf
