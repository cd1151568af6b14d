#include "presentation/PanelFacing.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace qm {

namespace {
// The rule feeds the panel's own rotation back into itself and shrinks any
// difference a hundredfold a turn: a handful of turns reach its fixed point.
constexpr int kSettleTurns = 8;

// The facing without roll: the yaw's turn times the tilt, which is the same
// every frame. Quaternion::Euler(kPitch, yaw, 0) to the last bit, as its turn
// about z by 0 multiplies by exactly one, at a third of its sines and cosines.
Quaternion Facing(float yaw) {
    static const Quaternion tilt = Quaternion::AngleAxis(PanelFacing::kPitch, Vector3::right());
    return Quaternion::AngleAxis(yaw, Vector3::up()) * tilt;
}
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
        panel.SetLocalRotation(Quaternion::Inverse(bodyRotation) * Facing(yaw));
        return panel.localRotation();
    }
    const Transform* other = body.Get();
    if (!other) return panel.localRotation();
    const float yaw = panel.rotation().y - other->rotation().y;
    panel.SetRotation(Facing(yaw));
    return panel.localRotation();
}

void PanelFacing::OnClone(const CloneMap& map) { map.Remap(body); }

}  // namespace qm
