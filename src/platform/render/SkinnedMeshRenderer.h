#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ModelAsset.h"

namespace qm {

class SkeletonPose;

/// Draws one mesh of a model, skinned in the vertex shader on a
/// SkeletonPose's joints (the fighter's own, for its body and every piece it
/// wears). The mesh goes where the pose's object is; this object's own
/// transform does not move it, but hiding this object or disabling the
/// renderer stops the drawing, so a worn piece shows with its object.
class SkinnedMeshRenderer : public Component {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);
    ~SkinnedMeshRenderer() override;

    /// Draws the mesh `meshName` of `model` on `pose`. False (logged, and
    /// nothing drawn) when the model lacks the mesh or its joints are not
    /// all in the pose's skeleton with the same bind pose.
    bool SetMesh(std::shared_ptr<const ModelAsset> model, std::string_view meshName, SkeletonPose& pose);

    const std::shared_ptr<const ModelAsset>& model() const { return model_; }
    /// The mesh drawn, or nullptr before SetMesh succeeded.
    const ModelMesh* mesh() const;
    SkeletonPose* pose() const { return pose_.Get(); }

    /// Renderers that are enabled on active objects, in no fixed order.
    static const std::vector<SkinnedMeshRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    void Unregister();

    std::shared_ptr<const ModelAsset> model_;
    int mesh_ = -1;
    Ref<SkeletonPose> pose_;
    std::ptrdiff_t slot_ = -1;  // index in the enabled list while registered
};

}  // namespace qm
