/*
 * Holds a shared model with the matrices that skin it at rest and its bounding radius, and keeps a
 * list of the enabled renderers. SetModel works out the derived values at once, so they change
 * only together with the model. The list works by remembered slots, as each entry knows its own
 * index.
 */
#include "platform/render/ModelRenderer.h"

#include <algorithm>

namespace qm {
namespace {
std::vector<ModelRenderer*>& Enabled() {
    static std::vector<ModelRenderer*> renderers;
    return renderers;
}
}  // namespace

ModelRenderer::ModelRenderer(std::shared_ptr<const ModelAsset> model) { SetModel(std::move(model)); }

// The derived values are copied rather than recomputed; slot_ is not, so the copy registers by
// itself.
ModelRenderer::ModelRenderer(const ModelRenderer& other)
    : Component(other), model_(other.model_), restSkin_(other.restSkin_), radius_(other.radius_) {}

ModelRenderer::~ModelRenderer() { Unregister(); }

void ModelRenderer::SetModel(std::shared_ptr<const ModelAsset> model) {
    model_ = std::move(model);
    restSkin_.clear();
    radius_ = 0.0f;
    // Without a model or skeleton the matrices stay empty and the radius 0.
    if (!model_ || !model_->skeleton()) return;
    const Skeleton& skeleton = *model_->skeleton();
    std::vector<JointMatrix> joints(skeleton.joints.size());
    for (std::size_t j = 0; j < skeleton.joints.size(); ++j) {
        // One forward pass is enough, since a parent's matrix is finished before its children need
        // it. Joints without a parent start from the skeleton's root transform.
        const int parent = skeleton.joints[j].parent;
        // Parents come first in a skeleton.
        joints[j] = (parent < 0 ? skeleton.root : joints[static_cast<std::size_t>(parent)]) *
                    JointMatrix::FromPose(skeleton.joints[j].rest);
        // Where the inverse bind exactly undoes the joint's rest matrix, the product is the
        // identity and vertices stay where they were modelled.
        restSkin_.push_back(joints[j] * skeleton.joints[j].inverseBind);
    }
    for (const ModelMesh& mesh : model_->meshes()) radius_ = std::max(radius_, mesh.radius);
}

const std::vector<ModelRenderer*>& ModelRenderer::allEnabled() { return Enabled(); }

void ModelRenderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<std::ptrdiff_t>(Enabled().size());
    Enabled().push_back(this);
}

void ModelRenderer::OnDisable() { Unregister(); }

void ModelRenderer::Unregister() {
    if (slot_ < 0) return;
    auto& list = Enabled();
    const auto index = static_cast<std::size_t>(slot_);
    ModelRenderer* last = list.back();
    list[index] = last;
    // The last entry takes over the freed index before this slot is cleared, which also works when
    // both are the same renderer.
    last->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

}  // namespace qm
