#pragma once

#include <array>
#include <string>
#include <vector>

#include "MeshBuilder.h"
#include "Rig.h"

namespace qm::tools {

struct ModelMaterial {
    std::string name;
    float metallic = 0.0f;
    float roughness = 1.0f;
    std::array<float, 3> emissive{0.0f, 0.0f, 0.0f};  ///< linear, added to the lit colour
};

/// Triangles of one material (vertex colours carry the paint).
struct ModelPrimitive {
    int material = 0;
    std::vector<BuiltVertex> triangles;  ///< three per triangle
};

/// One animation clip as keys on the rig: every joint's rotation, and the
/// hips' position, at each time.
struct ClipKeys {
    std::string name;
    std::vector<float> times;  ///< seconds, rising, from 0
    std::vector<std::array<Quaternion, kJointCount>> rotations;
    std::vector<Vector3> hips;
};

/// One .glb file: the rig, one skinned mesh on it, and the clips; or, for a
/// model that is not rigged, the mesh alone (its vertices' joints unused).
struct ModelFile {
    std::string meshName;
    bool rigged = true;
    std::vector<ModelMaterial> materials;
    std::vector<ModelPrimitive> primitives;
    std::vector<ClipKeys> clips;
};

/// The file's bytes: glTF 2.0 binary, converted from the engine's left-handed
/// space to glTF's right-handed one (x mirrored, triangles rewound), the
/// same bytes for the same model on every run.
std::string WriteGlb(const ModelFile& model);

}  // namespace qm::tools
