#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace qm {

/// Delivers pointer and keyboard input to the interface. The window back-end
/// (or a test) injects events at any time; they are queued and dispatched in
/// order in the engine's input phase (phase 1 of the frame), before any
/// Update sees the frame. Add one per engine: `engine.AddSystem<EventSystem>()`.
///
/// A press goes to the topmost graphic that takes raycasts under the pointer:
/// canvases by sorting order (overlays over world-space panels), then within
/// a canvas the later-drawn graphic (later sibling, deeper child). Hidden
/// objects, disabled graphics and canvases, graphics with raycastTarget off,
/// subtrees of a CanvasGroup that does not block raycasts, and parts clipped
/// away by a RectMask2D are not hit.
///
/// Press, drag, release and click: the press goes to the first object at or
/// above the hit with an IPointerDownHandler (else with a click handler);
/// the release goes to that same object; the click follows when the release
/// is over the same object and no drag took the press over. A drag begins
/// once the pointer has moved `pixelDragThreshold` pixels from the press
/// (at once if the receiver cleared useDragThreshold); if the drag receiver
/// is another object (a scroll list under a button), the pressed object gets
/// its release at that moment and no click.
///
/// Handlers may destroy anything, their own widget or screen included: every
/// object is held weakly and checked before each call.
class EventSystem : public EngineSystem {
public:
    /// The mouse's pointer id; fingers use their own ids (0 and up).
    static constexpr int kMousePointerId = -1;

    /// The event system of the current engine, or nullptr.
    static EventSystem* current();

    void InjectPointerDown(int pointerId, Vector2 screenPosition);
    void InjectPointerMove(int pointerId, Vector2 screenPosition);
    void InjectPointerUp(int pointerId, Vector2 screenPosition);
    void InjectScroll(int pointerId, Vector2 screenPosition, Vector2 scrollDelta);
    /// Typed text for the selected object (a focused text field), UTF-8.
    void InjectText(std::string text);
    /// A key for the interface: a text field being edited takes its editing
    /// keys, and every other key goes to the scene's UiNavigator (if any).
    void InjectKey(UiKey key);

    void OnInput() override;
    /// Dispatches every event queued so far (the input phase does this).
    void ProcessEvents();

    /// Whether the mouse pointer is over an interface object now.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(kMousePointerId); }
    /// Whether pointer `pointerId` is over an interface object now (a finger
    /// counts only while it touches).
    bool IsPointerOverGameObject(int pointerId) const;
    /// The pointer's state, or nullptr if it is not known (a lifted finger).
    const PointerEventData* pointer(int pointerId) const;

    /// Every graphic under `screenPoint` through every canvas, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    /// The selected object (the focused text field), or nullptr.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Selects `object` (nullptr clears): the old selection gets OnDeselect,
    /// the new one OnSelect. A change requested from inside one of those is
    /// refused and logged.
    void SetSelectedGameObject(GameObject* object);

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }

private:
    struct QueuedEvent {
        enum class Kind { Down, Move, Up, Scroll, Text, Key };
        Kind kind;
        int pointerId = 0;
        Vector2 position;
        Vector2 scroll;
        std::string text;
        UiKey key = UiKey::Return;
    };
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its ancestors
    };

    PointerState& Pointer(int pointerId, Vector2 position);
    void Down(PointerState& state);
    void Move(PointerState& state);
    void Up(PointerState& state);
    void Scroll(PointerState& state, Vector2 delta);
    void Key(UiKey key);
    void UpdateHover(PointerState& state, GameObject* target);

    std::vector<QueuedEvent> queue_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool changingSelection_ = false;
    bool processing_ = false;
    float dragThreshold_ = 10.0f;
};

}  // namespace qm
