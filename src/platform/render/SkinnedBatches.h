#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/animation/Skeleton.h"
#include "platform/render/Matrix4.h"
#include "platform/render/ModelAsset.h"

namespace qm {

class SkeletonPose;

/// Every visible copy of one primitive drawn on one skeleton: one instanced call.
struct SkinnedBatch {
    std::shared_ptr<const ModelAsset> model;
    const ModelPrimitive* primitive = nullptr;
    std::shared_ptr<const Skeleton> skeleton;  ///< the pose's, which the joints are renumbered onto
    std::vector<float> poses;                  ///< per instance: its first texel in the pose texture
};

/// What one camera sees of the skinned meshes this frame: the batches and
/// the pose texture's contents, where every visible pose is written once as
/// world-space skin matrices (three RGBA texels per joint, the rows of a 3×4).
struct SkinnedBatches {
    /// Texels per row of the pose texture.
    static constexpr int kPoseTextureWidth = 1024;

    std::vector<SkinnedBatch> batches;
    std::vector<float> poseTexels;  ///< four floats per texel
    int poses = 0;                  ///< skeletons written
    int culled = 0;                 ///< renderers outside the view

    void Clear();

    // Reused from frame to frame so collecting allocates nothing once warm.
    struct PoseSlot {
        int base = -1;  // first texel, -1 until a visible renderer asks for it
        bool placed = false;
        JointMatrix world;
        float scale = 1.0f;
    };
    std::unordered_map<const SkeletonPose*, PoseSlot> slots;
    std::unordered_map<const ModelPrimitive*, std::size_t>
        batchOf;  // per skeleton: see CollectSkinnedBatches
};

/// Fills `out` with every enabled SkinnedMeshRenderer on an active object
/// whose mesh's bounding sphere (around its pose's object) is in view, and
/// every enabled ModelRenderer whose model's is.
void CollectSkinnedBatches(const Matrix4& viewProjection, SkinnedBatches& out);

}  // namespace qm
