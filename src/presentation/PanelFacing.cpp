#include "presentation/PanelFacing.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace qm {

namespace {
// The rule feeds the panel's own rotation back into itself and shrinks any
// difference a hundredfold a turn: a handful of turns reach its fixed point.
constexpr int kSettleTurns = 8;
}  // namespace

void PanelFacing::HoldStill() {
    holdingStill_ = true;
    ResumeLateUpdate();
}

void PanelFacing::LateUpdate() {
    Quaternion written = Face();
    if (!holdingStill_) return;
    // With the body still, the frames to come would only repeat these turns:
    // they are taken now, and the panel stays where they end.
    for (int turn = 0; turn < kSettleTurns; ++turn) {
        const Quaternion next = Face();
        if (next == written) break;
        written = next;
    }
    PauseLateUpdate();
}

Quaternion PanelFacing::Face() {
    Transform& panel = transform();
    Transform* parent = panel.parent();
    // The quaternions' y components, not Euler angles, read as degrees: both
    // lie in [-1, 1], so the yaw stays within a degree or two of 0 and the
    // panel keeps its world orientation while the fighter turns beneath it.
    if (parent && parent->handle() == body.id()) {
        // The panel rides on the body (every fighter's does): the body's turn,
        // worked out once, is the parent's in both the reading and the setting.
        const Quaternion bodyRotation = parent->rotation();
        const float yaw = (bodyRotation * panel.localRotation()).y - bodyRotation.y;
        panel.SetLocalRotation(Quaternion::Inverse(bodyRotation) * Quaternion::Euler(kPitch, yaw, 0.0f));
        return panel.localRotation();
    }
    const Transform* other = body.Get();
    if (!other) return panel.localRotation();
    const float yaw = panel.rotation().y - other->rotation().y;
    panel.SetRotation(Quaternion::Euler(kPitch, yaw, 0.0f));
    return panel.localRotation();
}

void PanelFacing::OnClone(const CloneMap& map) { map.Remap(body); }

}  // namespace qm
