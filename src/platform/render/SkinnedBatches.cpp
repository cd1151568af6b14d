#include "platform/render/SkinnedBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/SkeletonPose.h"
#include "platform/core/Transform.h"
#include "platform/render/SceneBatches.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace qm {
namespace {

// Animation reaches past the rest pose's farthest vertex (a swing, a lunge):
// the bounding sphere is this much larger.
constexpr float kPoseReach = 1.3f;

void WritePose(const SkeletonPose& pose, const JointMatrix& world, std::vector<float>& texels) {
    for (const JointMatrix& skin : pose.skinMatrices()) {
        const JointMatrix m = world * skin;
        for (int row = 0; row < 3; ++row) {
            texels.insert(texels.end(),
                          {m.m[static_cast<std::size_t>(row)], m.m[static_cast<std::size_t>(3 + row)],
                           m.m[static_cast<std::size_t>(6 + row)], m.m[static_cast<std::size_t>(9 + row)]});
        }
    }
}

}  // namespace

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
        if (!slot.placed) {
            const Matrix4 world = WorldMatrix(pose->transform());
            slot.world = JointMatrix::FromColumns(world.m.data());
            slot.scale = std::max({Vector3{world.m[0], world.m[1], world.m[2]}.Magnitude(),
                                   Vector3{world.m[4], world.m[5], world.m[6]}.Magnitude(),
                                   Vector3{world.m[8], world.m[9], world.m[10]}.Magnitude()});
            slot.placed = true;
        }
        if (!frustum.Contains(slot.world.translation(), mesh->radius * slot.scale * kPoseReach)) {
            ++out.culled;
            continue;
        }
        if (slot.base < 0) {
            slot.base = static_cast<int>(out.poseTexels.size() / 4);
            WritePose(*pose, slot.world, out.poseTexels);
            ++out.poses;
        }
        for (const ModelPrimitive& primitive : mesh->primitives) {
            // Pieces share the fighters' skeleton, so one primitive meets one
            // skeleton; a second skeleton gets its own batch.
            auto [found, added] = out.batchOf.try_emplace(&primitive, out.batches.size());
            if (!added && out.batches[found->second].skeleton != pose->skeleton()) {
                auto match = std::find_if(out.batches.begin(), out.batches.end(), [&](const SkinnedBatch& b) {
                    return b.primitive == &primitive && b.skeleton == pose->skeleton();
                });
                if (match == out.batches.end()) {
                    out.batches.push_back({renderer->model(), &primitive, pose->skeleton(), {}});
                    match = out.batches.end() - 1;
                }
                match->poses.push_back(static_cast<float>(slot.base));
                continue;
            }
            if (added) out.batches.push_back({renderer->model(), &primitive, pose->skeleton(), {}});
            out.batches[found->second].poses.push_back(static_cast<float>(slot.base));
        }
    }
}

}  // namespace qm
