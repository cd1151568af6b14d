/*
 * Groups skinned pieces and whole models in view into batches, and writes their joint matrices
 * into one shared float array. An instance is just the texel offset at which its matrices start,
 * so pieces worn on one pose share a single copy. The pose slots and the primitive index live in
 * the output object and hold for one collection only. Posed pieces go first, then models drawn
 * with their rest skin.
 */
#include "platform/render/SkinnedBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/SkeletonPose.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/SceneBatches.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace qm {
namespace {

// Animation reaches past the rest pose's farthest vertex (a swing, a lunge):
// the bounding sphere is this much larger.
constexpr float kPoseReach = 1.3f;

// Appends three texels of four floats per joint, the rows of a 3×4 matrix whose source is stored
// by columns, with the translation last in each row. A pose of 20 joints takes 60 texels, so if it
// starts at 0 the next one starts at 60.
void WritePose(const std::vector<JointMatrix>& skinMatrices, const JointMatrix& world,
               std::vector<float>& texels) {
    for (const JointMatrix& skin : skinMatrices) {
        const JointMatrix m = world * skin;
        for (int row = 0; row < 3; ++row) {
            texels.insert(texels.end(),
                          {m.m[static_cast<std::size_t>(row)], m.m[static_cast<std::size_t>(3 + row)],
                           m.m[static_cast<std::size_t>(6 + row)], m.m[static_cast<std::size_t>(9 + row)]});
        }
    }
}

// Pieces share the fighters' skeleton, so one primitive meets one skeleton;
// a second skeleton gets its own batch.
void AddInstance(SkinnedBatches& out, const std::shared_ptr<const ModelAsset>& model,
                 const ModelPrimitive& primitive, const std::shared_ptr<const Skeleton>& skeleton, int base) {
    // Maps a primitive to its first batch by index, since growing the vector may move the batches.
    // Batches for further skeletons are not in the map and are found by the search below.
    auto [found, added] = out.batchOf.try_emplace(&primitive, out.batches.size());
    if (added) {
        out.batches.push_back({model, &primitive, skeleton, {}});
    } else if (out.batches[found->second].skeleton != skeleton) {
        auto match = std::find_if(out.batches.begin(), out.batches.end(), [&](const SkinnedBatch& b) {
            return b.primitive == &primitive && b.skeleton == skeleton;
        });
        if (match == out.batches.end()) {
            out.batches.push_back({model, &primitive, skeleton, {}});
            match = out.batches.end() - 1;
        }
        match->poses.push_back(static_cast<float>(base));
        return;
    }
    out.batches[found->second].poses.push_back(static_cast<float>(base));
}

}  // namespace

// These must be emptied together: slots hold offsets into poseTexels, and batchOf holds indices
// into batches.
void SkinnedBatches::Clear() {
    batches.clear();
    poseTexels.clear();
    poses = 0;
    culled = 0;
    slots.clear();
    batchOf.clear();
}

void CollectSkinnedBatches(const Matrix4& viewProjection, SkinnedBatches& out) {
    out.Clear();
    const ViewFrustum frustum(viewProjection);
    for (const SkinnedMeshRenderer* renderer : SkinnedMeshRenderer::allEnabled()) {
        if (!renderer->isActiveAndEnabled()) continue;
        const ModelMesh* mesh = renderer->mesh();
        const SkeletonPose* pose = renderer->pose();
        if (!mesh || !pose || !pose->isActiveAndEnabled() || pose->skinMatrices().empty()) continue;
        SkinnedBatches::PoseSlot& slot = out.slots[pose];
        // The matrix and scale are worked out for the first piece of a pose and reused by its
        // other pieces, even if that first piece is culled.
        if (!slot.placed) {
            const Matrix4 world = WorldMatrix(pose->transform());
            slot.world = JointMatrix::FromColumns(world.m.data());
            slot.scale = std::max({Vector3{world.m[0], world.m[1], world.m[2]}.Magnitude(),
                                   Vector3{world.m[4], world.m[5], world.m[6]}.Magnitude(),
                                   Vector3{world.m[8], world.m[9], world.m[10]}.Magnitude()});
            slot.placed = true;
        }
        // Pieces are culled one by one around the pose's origin: radius 1 at scale 2 is tested as
        // 2.6.
        if (!frustum.Contains(slot.world.translation(), mesh->radius * slot.scale * kPoseReach)) {
            ++out.culled;
            continue;
        }
        // A negative base means the matrices are not written yet. Waiting until a piece passes the
        // test keeps poses wholly out of view from taking up texels.
        if (slot.base < 0) {
            slot.base = static_cast<int>(out.poseTexels.size() / 4);
            WritePose(pose->skinMatrices(), slot.world, out.poseTexels);
            ++out.poses;
        }
        for (const ModelPrimitive& primitive : mesh->primitives)
            AddInstance(out, renderer->model(), primitive, pose->skeleton(), slot.base);
    }
    for (const ModelRenderer* renderer : ModelRenderer::allEnabled()) {
        if (!renderer->isActiveAndEnabled() || !renderer->model() || renderer->restSkin().empty()) continue;
        const Matrix4 world = WorldMatrix(renderer->transform());
        const float scale = std::max({Vector3{world.m[0], world.m[1], world.m[2]}.Magnitude(),
                                      Vector3{world.m[4], world.m[5], world.m[6]}.Magnitude(),
                                      Vector3{world.m[8], world.m[9], world.m[10]}.Magnitude()});
        // One sphere decides for the whole model, without the kPoseReach margin, as no animated
        // pose is applied here.
        if (!frustum.Contains({world.m[12], world.m[13], world.m[14]}, renderer->radius() * scale)) {
            ++out.culled;
            continue;
        }
        // Must be read before WritePose appends, as it is the offset where this model's matrices
        // will begin.
        const int base = static_cast<int>(out.poseTexels.size() / 4);
        WritePose(renderer->restSkin(), JointMatrix::FromColumns(world.m.data()), out.poseTexels);
        for (const ModelMesh& mesh : renderer->model()->meshes()) {
            for (const ModelPrimitive& primitive : mesh.primitives)
                AddInstance(out, renderer->model(), primitive, renderer->model()->skeleton(), base);
        }
    }
}

}  // namespace qm
