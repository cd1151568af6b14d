#include "menu/CharacterSpread.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace qm {
namespace {

// The pointer this frame: the first finger when one touches, else the mouse.
struct Pointer {
    bool down = false;
    bool up = false;
    Vector2 motion;  // in units of the "Mouse X"/"Mouse Y" axes
    Vector2 position;
    int id = Input::kMousePointerId;
};

Pointer ReadPointer() {
    Pointer p;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        p.down = touch.phase == TouchPhase::Began;
        p.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        p.motion = touch.deltaPosition / Input::kMouseAxisPixels;
        p.position = touch.position;
        p.id = touch.fingerId;
        return p;
    }
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    p.motion = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    const Vector3 at = Input::mousePosition();
    p.position = {at.x, at.y};
    return p;
}

}  // namespace

bool CharacterSpread::CheckIntersectionUI() {
    const EventSystem* events = EventSystem::current();
    if (!events) return false;
    if (Input::touchCount() > 0) return events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return events->IsPointerOverGameObject() || IsPointerOverUIObject();
}

bool CharacterSpread::IsPointerOverUIObject() {
    const Vector3 at = Input::mousePosition();
    return !EventSystem::RaycastAll({at.x, at.y}).empty();
}

void CharacterSpread::Update() {
    const Pointer pointer = ReadPointer();
    if (pointer.down && !CheckIntersectionUI()) isRotate = true;
    if (pointer.up) {
        isRotate = false;
        return;
    }
    if (!isRotate) return;
    Transform* target = Target.Get();
    if (!target) return;
    if (std::fabs(pointer.motion.x * speedRotateX) > std::fabs(pointer.motion.y * speedRotateY)) {
        // Counter-clockwise seen from above for a movement to the right: in a
        // left-handed frame with y up that is a negative turn about y.
        target->Rotate(Vector3::up(), -pointer.motion.x * speedRotateX);
    }
}

void CharacterSpread::OnClone(const CloneMap& map) { map.Remap(Target); }

}  // namespace qm
