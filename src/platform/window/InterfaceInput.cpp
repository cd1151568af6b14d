#include "platform/window/InterfaceInput.h"

#include <utility>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"

namespace qm {
namespace {

struct EditKey {
    KeyCode key;
    UiKey uiKey;
};
constexpr EditKey kEditKeys[] = {{KeyCode::Backspace, UiKey::Backspace}, {KeyCode::Delete, UiKey::Delete},
                                 {KeyCode::LeftArrow, UiKey::Left},      {KeyCode::RightArrow, UiKey::Right},
                                 {KeyCode::Home, UiKey::Home},           {KeyCode::End, UiKey::End},
                                 {KeyCode::Return, UiKey::Return},       {KeyCode::Escape, UiKey::Escape}};

}  // namespace

void ConnectInputToInterface(InputSystem& input) {
    static_assert(Input::kMousePointerId == EventSystem::kMousePointerId,
                  "the mouse is one pointer for both");
    input.AddPointerListener([](const PointerEvent& e) {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                events->InjectPointerDown(e.pointerId, e.position);
                break;
            case PointerEvent::Kind::Move:
                events->InjectPointerMove(e.pointerId, e.position);
                break;
            case PointerEvent::Kind::Up:
                events->InjectPointerUp(e.pointerId, e.position);
                break;
        }
    });
    // Once a frame (the pointer listener list runs even without pointer events).
    input.AddFrameListener([] {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        const Vector2 wheel = Input::mouseScrollDelta();
        if (wheel.x != 0.0f || wheel.y != 0.0f) {
            const Vector3 p = Input::mousePosition();
            events->InjectScroll(Input::kMousePointerId, {p.x, p.y}, wheel);
        }
        if (!Input::inputString().empty()) events->InjectText(Input::inputString());
        for (const EditKey& k : kEditKeys) {
            if (Input::GetKeyDown(k.key)) events->InjectKey(k.uiKey);
        }
    });
}

}  // namespace qm
