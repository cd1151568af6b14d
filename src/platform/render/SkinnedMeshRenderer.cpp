/*
 * Ties a mesh of a model to the pose it is skinned on, and keeps a program-wide list of the
 * renderers now enabled. SetMesh checks everything before it stores anything, so a refused call
 * leaves the renderer empty rather than on its former mesh. OnEnable adds the object to the list,
 * OnDisable or the destructor takes it out, and slot_ holds its index in between.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/animation/SkeletonPose.h"
#include "platform/core/Log.h"

namespace qm {
namespace {
std::vector<SkinnedMeshRenderer*>& Enabled() {
    static std::vector<SkinnedMeshRenderer*> renderers;
    return renderers;
}
}  // namespace

// slot_ stays at -1 in the copy, which joins the list through its own OnEnable. A copied index
// would make the copy's Unregister remove the original.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Component(other), model_(other.model_), mesh_(other.mesh_), pose_(other.pose_) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer() { Unregister(); }

bool SkinnedMeshRenderer::SetMesh(std::shared_ptr<const ModelAsset> model, std::string_view meshName,
                                  SkeletonPose& pose) {
    model_.reset();
    mesh_ = -1;
    pose_ = {};
    const int index = model ? model->FindMesh(meshName) : -1;
    if (index < 0) {
        Log::Error("SkinnedMeshRenderer on '" + name() + "': the model " +
                   (model ? "'" + model->source() + "'" : "(none)") + " has no mesh '" +
                   std::string(meshName) + "'");
        return false;
    }
    std::string error;
    if (!pose.skeleton() || !model->JointMapOnto(*pose.skeleton(), error)) {
        Log::Error("SkinnedMeshRenderer on '" + name() + "': the mesh '" + std::string(meshName) + "' of '" +
                   model->source() + "' cannot be drawn on '" + pose.name() +
                   "': " + (pose.skeleton() ? error : std::string("it has no skeleton")));
        return false;
    }
    model_ = std::move(model);
    mesh_ = index;
    pose_ = &pose;
    return true;
}

const ModelMesh* SkinnedMeshRenderer::mesh() const {
    return model_ && mesh_ >= 0 ? &model_->meshes()[static_cast<std::size_t>(mesh_)] : nullptr;
}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::allEnabled() { return Enabled(); }

void SkinnedMeshRenderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<std::ptrdiff_t>(Enabled().size());
    Enabled().push_back(this);
}

void SkinnedMeshRenderer::OnDisable() { Unregister(); }

void SkinnedMeshRenderer::OnClone(const CloneMap& map) { map.Remap(pose_); }

// The last entry fills the freed place, so removal takes constant time but changes the order: A,
// B, C without A becomes C, B.
void SkinnedMeshRenderer::Unregister() {
    if (slot_ < 0) return;
    auto& list = Enabled();
    const auto index = static_cast<std::size_t>(slot_);
    SkinnedMeshRenderer* last = list.back();
    list[index] = last;
    last->slot_ = slot_;
    list.pop_back();
    // Must come last: when this object is itself the last entry, the swap above writes its slot_
    // again.
    slot_ = -1;
}

}  // namespace qm
