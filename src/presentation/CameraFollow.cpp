/*
 * Keeps a camera at a fixed offset from a fighter. The offset is measured once, by Start or by the
 * first LateUpdate that finds a fighter, and later updates ease towards the fighter's position
 * plus that offset.
 */
#include "presentation/CameraFollow.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace qm {

void CameraFollow::Start() {
    const Transform* player = playerTransform.Get();
    if (!player) {
        Log::Error("CameraFollow on '" + name() +
                   "': playerTransform is not set; the camera stays put until one is bound");
        return;
    }
    TakeOffset(*player);
}

void CameraFollow::TakeOffset(const Transform& player) {
    cameraOffset = transform().position() - player.position();
    offsetTaken_ = true;
}

void CameraFollow::LateUpdate() {
    const Transform* player = playerTransform.Get();
    if (!player) return;
    // Has to precede the target, which then equals the camera's own position, so a late binding
    // causes no jump.
    if (!offsetTaken_) TakeOffset(*player);
    const Vector3 target = player->position() + cameraOffset;
    transform().SetPosition(Vector3::Slerp(transform().position(), target, smoothFactor));
}

}  // namespace qm
