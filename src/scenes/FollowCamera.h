#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

/// Keeps its object (the camera) at `offset` from `target` and looking at a
/// point `lookHeight` above it, easing after the target so a sudden step does
/// not jerk the picture. Without a target it stays where it is. The target
/// is also the focus of its scene's crowd (NavMesh::SetFocus), so the bots
/// the camera shows steer with their full settings in a big battle.
class FollowCamera : public Component {
public:
    Ref<Transform> target;
    Vector3 offset{0.0f, 9.0f, -6.0f};  ///< from the target, world units
    float lookHeight = 1.0f;            ///< units above the target's origin
    /// How quickly the camera closes the gap: the share of it left after one
    /// second is e^(−followRate).
    float followRate = 8.0f;

    /// Puts the camera at its place behind the target at once.
    void Snap();

protected:
    void Start() override { Snap(); }
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override { map.Remap(target); }
};

}  // namespace qm
