#pragma once

#include <memory>
#include <vector>

#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"
#include "platform/render/ModelAsset.h"

namespace qm {

/// Draws every mesh of a model that stands still (a crate, a brazier, a
/// banner): rigidly at its object's pose, on the model's skeleton at rest.
/// Its meshes are batched with the skinned ones, so every copy of a prop in
/// view is one instanced call per primitive; nothing is posed per frame.
class ModelRenderer : public Component {
public:
    ModelRenderer() = default;
    explicit ModelRenderer(std::shared_ptr<const ModelAsset> model);
    ModelRenderer(const ModelRenderer& other);
    ~ModelRenderer() override;

    const std::shared_ptr<const ModelAsset>& model() const { return model_; }
    /// Draws `model` (nullptr: nothing).
    void SetModel(std::shared_ptr<const ModelAsset> model);
    /// Skin matrices of the model at rest: what its vertices are drawn with.
    const std::vector<JointMatrix>& restSkin() const { return restSkin_; }
    /// The farthest vertex of any mesh from the model's origin, model units.
    float radius() const { return radius_; }

    /// Renderers that are enabled on active objects, in no fixed order.
    static const std::vector<ModelRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    std::shared_ptr<const ModelAsset> model_;
    std::vector<JointMatrix> restSkin_;
    float radius_ = 0.0f;
    std::ptrdiff_t slot_ = -1;  // index in the enabled list while registered
};

}  // namespace qm
