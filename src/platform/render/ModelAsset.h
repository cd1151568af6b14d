#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/math/Color.h"

namespace qm {

namespace gltf {
class Builder;
}

/// A surface's look, as glTF's metallic-roughness material gives it (the
/// vertex colours multiply the base colour; textures are not drawn).
struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
    float metallic = 0.0f;   ///< [0, 1]
    float roughness = 1.0f;  ///< [0, 1]
    Color emissive = Color::black();
    bool doubleSided = false;
    /// Faces shaded flat, each by its own slope (the low-poly look), whatever
    /// the vertex normals say; from the material's extras {"flatShading": true}.
    bool flatShading = false;
};

/// One vertex of a skinned surface, in the engine's space at rest.
struct SkinnedVertex {
    Vector3 position;
    Vector3 normal;
    std::array<std::uint8_t, 4> color{255, 255, 255, 255};
    std::array<std::uint8_t, 4> joints{0, 0, 0, 0};        ///< into the model's skeleton
    std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};  ///< sum to 1
};

/// Triangles of one material. Winding: Cross(b − a, c − a) points outward.
struct ModelPrimitive {
    std::vector<SkinnedVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle, each < vertices.size()
    int material = 0;                    ///< into materials()
};

struct ModelMesh {
    std::string name;  ///< the node's name (or the mesh's when the node has none)
    std::vector<ModelPrimitive> primitives;
    float radius = 0.0f;  ///< farthest vertex from the model's origin, at rest
};

/// A model read from a glTF 2.0 binary file (.glb) under content/: its
/// skeleton, animation clips, skinned meshes and materials, converted to the
/// engine's left-handed space (x mirrored). Shared read-only by everything
/// that draws it.
///
/// A model has at most one skeleton (its first skin); meshes without a skin
/// ride rigidly on the joint above them, and a file with no skin gets a
/// single root joint. Buffers must be inside the file: a reference to any
/// other file is refused, so a model can never make the game read elsewhere.
class ModelAsset {
public:
    /// Reads "Models/Fighter" (content/Models/Fighter.glb) once and shares it;
    /// a missing or faulty file is logged once with the reason and gives nullptr.
    static std::shared_ptr<const ModelAsset> Load(std::string_view resourcePath);
    /// Reads the bytes of a .glb; `source` names it in the log. Not cached.
    static std::shared_ptr<const ModelAsset> Parse(std::string_view bytes, std::string_view source);
    /// Forgets every loaded model (tests that change content/).
    static void ClearCache();

    const std::string& source() const { return source_; }
    const std::shared_ptr<const Skeleton>& skeleton() const { return skeleton_; }
    const std::shared_ptr<const ClipSet>& clips() const { return clips_; }
    const std::vector<ModelMaterial>& materials() const { return materials_; }
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    /// Index of the mesh named `name`, or -1.
    int FindMesh(std::string_view name) const;

    /// Where each joint of this model's skeleton is in `target` (found by
    /// name), so a piece made on the same rig draws on another model's
    /// pose. Every joint a vertex leans on must be there with the same bind
    /// pose; otherwise nothing, and `error` says which joint differs.
    std::optional<std::vector<int>> JointMapOnto(const Skeleton& target, std::string& error) const;

private:
    friend class gltf::Builder;
    friend class GltfReader;

    std::string source_;
    std::shared_ptr<const Skeleton> skeleton_;
    std::shared_ptr<const ClipSet> clips_;
    std::vector<ModelMaterial> materials_;
    std::vector<ModelMesh> meshes_;
};

}  // namespace qm
