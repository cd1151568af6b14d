#include "scenes/FollowCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"

namespace qm {

void FollowCamera::Snap() {
    Transform* followed = target.Get();
    if (!followed) return;
    const Vector3 focus = followed->position() + Vector3{0.0f, lookHeight, 0.0f};
    transform().SetPosition(followed->position() + offset);
    transform().LookAt(focus);
}

void FollowCamera::LateUpdate() {
    Transform* followed = target.Get();
    if (!followed) return;
    // Frame-rate independent easing: the same path at 30 or 144 frames a second.
    const float keep = std::exp(-followRate * Time::deltaTime());
    const Vector3 wanted = followed->position() + offset;
    const Vector3 position = wanted + (transform().position() - wanted) * keep;
    transform().SetPosition(position);
    // The view direction stays the offset's: the camera slides, never swivels.
    transform().LookAt(position - offset + Vector3{0.0f, lookHeight, 0.0f});
    // What the camera shows is where the crowd steers most carefully.
    if (Scene* scene = gameObject().scene()) {
        if (NavMesh* mesh = scene->FindService<NavMesh>()) mesh->SetFocus(followed->position());
    }
}

}  // namespace qm
