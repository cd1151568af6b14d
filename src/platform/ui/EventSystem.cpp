/*
 * Turns queued input into calls on the handler interfaces of interface objects. The Inject methods
 * only append to a queue; ProcessEvents replays it in order, finds or creates the pointer's state,
 * and runs the step for that kind of event. Pointer steps raycast at the event's position, update
 * the hover chain and then send their events to the nearest object that handles them, while text
 * and keys go by the current selection. Handlers may destroy objects or change the selection, so
 * objects are held as Refs across calls and looked up again afterwards.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiNavigator.h"

namespace qm {
namespace {

// The first object at or above `start` with an enabled component implementing H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    // The climb starts at the hit object itself, and a disabled component does not count as a
    // receiver, so the event passes on to an ancestor.
    for (Transform* at = start ? &start->transform() : nullptr; at; at = at->parent()) {
        GameObject& object = at->gameObject();
        for (const auto& component : object.components()) {
            if (component->isActiveAndEnabled() && dynamic_cast<H*>(component.get())) return &object;
        }
    }
    return nullptr;
}

// Calls `call` on every enabled component of `target` implementing H. The
// receivers are taken first and checked again before each call, so a
// handler may destroy them, the object, or add components.
template <class H, class Call>
bool Execute(GameObject* target, Call call) {
    // Callers pass the result of a lookup straight in, so a null target is an ordinary case and
    // does nothing.
    if (!target || !target->IsAlive()) return false;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target->components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<H*>(component.get()))
            receivers.emplace_back(component.get());
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* live = receiver.Get();
        // An earlier receiver may have destroyed or disabled this one.
        if (live && live->isActiveAndEnabled()) call(*dynamic_cast<H*>(live));
    }
    // Tells whether there were receivers when the call began, even if some were skipped
    // afterwards.
    return !receivers.empty();
}

// The placement's rectangle in canvas space. A negative scale swaps the corners, hence the min and
// max: origin 10, rect 0 to 4 and scale -1 give the corners 10 and 6, so the span is 6 to 10.
Rect CanvasRect(const RectTransform::Placement& at) {
    Vector2 a = at.origin + Vector2::Scale(at.rect.min(), at.scale);
    Vector2 b = at.origin + Vector2::Scale(at.rect.max(), at.scale);
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// A raycast result with the two extra keys RaycastAll sorts by: whether its root is an overlay,
// and the root's place in drawing order.
struct Hit {
    RaycastResult result;
    bool overlay;
    int rootIndex;
};

// Walks one root canvas's tree in drawing order, testing `point` (canvas space).
struct CanvasWalk {
    Vector2 point;
    const Canvas* root;
    int rootIndex;
    RaycastResult base;
    std::vector<Hit>& hits;
    // Counts the enabled graphics met so far in this root's tree; a higher number is drawn later
    // and so lies on top.
    int depth = 0;

    // The clip, the clipped flag and the sorting order are passed by value, so what a mask or
    // nested canvas changes reaches its own subtree and not its siblings.
    void Visit(const GameObject& object, Rect clip, bool clipped, int sorting) {
        if (!object.activeSelf()) return;
        // The root is excluded because the walk begins on its own object. A disabled nested canvas
        // takes its whole subtree out of hit tests.
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested != root) {
            if (!nested->enabled()) return;
            sorting = nested->effectiveSortingOrder();
        }
        const RectTransform* rect = object.GetComponent<RectTransform>();
        Rect area;
        if (rect) {
            area = CanvasRect(rect->placement());
            if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
                // Nested masks narrow the clip to their common area. The mask is applied before
                // the graphics below are tested, so it also limits those on its own object. The
                // separate flag is needed because an empty clip means that nothing can be hit, not
                // that there is no mask.
                clip = clipped ? Rect::Intersect(clip, area) : area;
                clipped = true;
            }
        }
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->enabled()) continue;
            // Counted before the checks that follow, so graphics that cannot be hit still take a
            // number and depth keeps following the drawing order.
            int drawn = depth++;
            if (!rect || !graphic->raycastTarget()) continue;
            if (!area.Contains(point) || (clipped && !clip.Contains(point))) continue;
            if (!CanvasGroup::AllowsRaycasts(object)) continue;
            RaycastResult result = base;
            result.gameObject = const_cast<GameObject*>(&object);
            result.graphic = graphic;
            result.sortingOrder = sorting;
            result.depth = drawn;
            if (root->renderMode() == Canvas::RenderMode::WorldSpace)
                result.worldPosition = root->CanvasToWorld(point);
            hits.push_back({result, root->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay, rootIndex});
        }
        for (const Transform* child : object.transform().children())
            Visit(child->gameObject(), clip, clipped, sorting);
    }
};

}  // namespace

// The camera is stored as a Component and cast across to the interface. The result is null when
// the press hit nothing or its canvas had no camera, as with an overlay.
const EventCamera* PointerEventData::pressEventCamera() const {
    return dynamic_cast<const EventCamera*>(pointerPressRaycast.eventCamera.Get());
}

const EventCamera* PointerEventData::enterEventCamera() const {
    return dynamic_cast<const EventCamera*>(pointerCurrentRaycast.eventCamera.Get());
}

EventSystem* EventSystem::current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<EventSystem>() : nullptr;
}

// Lists everything under the point, topmost first. Each root canvas gets the point in its own
// canvas space and is walked separately; the hits are then sorted together.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Hit> hits;
    std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Canvas* root = roots[i];
        const EventCamera* camera =
            root->renderMode() == Canvas::RenderMode::WorldSpace ? root->eventCamera() : nullptr;
        Vector2 canvasPoint;
        // A canvas that the point cannot be mapped onto gives no hits.
        if (!RectTransformUtility::ScreenPointToCanvasPoint(*root, screenPoint, camera, canvasPoint))
            continue;
        RaycastResult base;
        base.canvas = const_cast<Canvas*>(root);
        if (camera) base.eventCamera = const_cast<Component*>(dynamic_cast<const Component*>(camera));
        base.screenPosition = screenPoint;
        // For overlays the world position is the screen point at z = 0; the walk replaces it for
        // world-space canvases.
        base.worldPosition = {screenPoint.x, screenPoint.y, 0.0f};
        CanvasWalk walk{canvasPoint, root, static_cast<int>(i), base, hits};
        walk.Visit(root->gameObject(), {}, false, root->sortingOrder());
    }
    // The reverse of drawing order: overlays before world-space canvases, then the higher sorting
    // order, the later root and the greater depth. An overlay hit of order 0 comes before a
    // world-space hit of order 5, and within one root depth 7 comes before depth 3.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.rootIndex != b.rootIndex) return a.rootIndex > b.rootIndex;
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> results;
    results.reserve(hits.size());
    for (Hit& hit : hits) results.push_back(std::move(hit.result));
    return results;
}

// Each event carries its own position, so a press, move and release injected in the same frame are
// replayed one by one where they happened.
void EventSystem::InjectPointerDown(int pointerId, Vector2 screenPosition) {
    queue_.push_back({QueuedEvent::Kind::Down, pointerId, screenPosition, {}, {}, {}});
}
void EventSystem::InjectPointerMove(int pointerId, Vector2 screenPosition) {
    queue_.push_back({QueuedEvent::Kind::Move, pointerId, screenPosition, {}, {}, {}});
}
void EventSystem::InjectPointerUp(int pointerId, Vector2 screenPosition) {
    queue_.push_back({QueuedEvent::Kind::Up, pointerId, screenPosition, {}, {}, {}});
}
void EventSystem::InjectScroll(int pointerId, Vector2 screenPosition, Vector2 scrollDelta) {
    queue_.push_back({QueuedEvent::Kind::Scroll, pointerId, screenPosition, scrollDelta, {}, {}});
}
void EventSystem::InjectText(std::string text) {
    queue_.push_back({QueuedEvent::Kind::Text, 0, {}, {}, std::move(text), {}});
}
void EventSystem::InjectKey(UiKey key) { queue_.push_back({QueuedEvent::Kind::Key, 0, {}, {}, {}, key}); }

void EventSystem::OnInput() { ProcessEvents(); }

void EventSystem::ProcessEvents() {
    if (processing_) return;  // injected from a handler: waits for the next frame
    processing_ = true;
    std::vector<QueuedEvent> events;
    // Swapping empties the queue before any handler runs. Events injected by a handler go into the
    // fresh queue and cannot disturb the loop below.
    events.swap(queue_);
    for (QueuedEvent& event : events) {
        switch (event.kind) {
            case QueuedEvent::Kind::Down:
                Down(Pointer(event.pointerId, event.position));
                break;
            case QueuedEvent::Kind::Move:
                Move(Pointer(event.pointerId, event.position));
                break;
            case QueuedEvent::Kind::Up:
                Up(Pointer(event.pointerId, event.position));
                // A lifted finger is gone; the mouse stays where it is.
                if (event.pointerId != kMousePointerId) pointers_.erase(event.pointerId);
                break;
            case QueuedEvent::Kind::Scroll:
                Scroll(Pointer(event.pointerId, event.position), event.scroll);
                break;
            case QueuedEvent::Kind::Text:
                Execute<ITextInputHandler>(selected_.Get(),
                                           [&](ITextInputHandler& h) { h.OnTextInput(event.text); });
                break;
            case QueuedEvent::Kind::Key:
                Key(event.key);
                break;
        }
    }
    processing_ = false;
}

void EventSystem::Key(UiKey key) {
    // A text field being edited takes its editing keys; every other key moves the focus.
    bool editing = false;
    if (GameObject* selected = selected_.Get()) {
        for (const auto& component : selected->components()) {
            const auto* field = dynamic_cast<const ITextInputHandler*>(component.get());
            if (field && component->isActiveAndEnabled() && field->isEditing()) editing = true;
        }
    }
    // While a field is being edited, Left moves its caret but Up or Tab still goes to the
    // navigator. Without an editing field, all keys go there.
    if (editing && IsEditKey(key)) {
        Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnEditKey(key); });
    } else if (UiNavigator* navigator = UiNavigator::Current()) {
        navigator->Navigate(key);
    }
}

// Finds or creates the pointer's state and moves it to the new position. The delta must be taken
// before the position is overwritten: from (100, 50) to (110, 45) it is (10, -5). A new pointer
// has no earlier position, so its delta is zero.
EventSystem::PointerState& EventSystem::Pointer(int pointerId, Vector2 position) {
    auto [it, created] = pointers_.try_emplace(pointerId);
    PointerEventData& data = it->second.data;
    data.pointerId = pointerId;
    data.delta = created ? Vector2::zero() : position - data.position;
    data.position = position;
    return it->second;
}

// Raycasts again at the pointer's last position, so it reflects the interface as it is now. A
// pointer other than the mouse counts only while pressed, and one that was never seen gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) return false;
    const PointerEventData& data = found->second.data;
    if (pointerId != kMousePointerId && !data.pressed) return false;
    return !RaycastAll(data.position).empty();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second.data;
}

// Hover covers the target and all its ancestors. Only the difference between the old and new
// chains is reported: going from one button to another in the same panel sends an exit to the
// first and an enter to the second, and nothing to the panel. A null target exits everything.
void EventSystem::UpdateHover(PointerState& state, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* at = target ? &target->transform() : nullptr; at; at = at->parent()) {
        chain.emplace_back(&at->gameObject());
    }
    std::vector<Ref<GameObject>> previous = std::move(state.hovered);
    // The new chain is stored before any handler runs, so handlers already see the new hover
    // state.
    state.hovered = chain;
    state.data.pointerEnter = target;
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    // Chains run from the inside out, so exits reach children before their parents; the enters
    // below go in reverse, parents first.
    for (const Ref<GameObject>& left : previous) {
        if (!contains(chain, left)) {
            Execute<IPointerExitHandler>(left.Get(),
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!contains(previous, *it)) {
            Execute<IPointerEnterHandler>(it->Get(),
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(state.data); });
        }
    }
}

// Starts a press: resets the drag and click state, updates the hover and the selection, and then
// picks the objects that will receive the release and any drag. Move and Up rely on what is stored
// here.
void EventSystem::Down(PointerState& state) {
    PointerEventData& data = state.data;
    data.pressPosition = data.position;
    data.pressed = true;
    if (UiNavigator* navigator = UiNavigator::Current()) navigator->PointerPressed();
    data.dragging = false;
    data.eligibleForClick = true;
    // Must be set before OnInitializePotentialDrag is sent at the end, since that handler may
    // clear it.
    data.useDragThreshold = true;
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Held as a Ref because the hover, selection and press handlers below may destroy the object.
    Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
    UpdateHover(state, over.Get());

    // Pressing anything that cannot take the selection clears it (a text
    // field loses its focus when the player taps elsewhere).
    if (HandlerObject<ISelectHandler>(over.Get()) != selected_.Get()) SetSelectedGameObject(nullptr);

    Ref<GameObject> press = HandlerObject<IPointerDownHandler>(over.Get());
    if (press) {
        Execute<IPointerDownHandler>(press.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // Nothing takes the press itself, so the object that would take the click is remembered
        // instead; otherwise Up would have nothing to compare its click target with.
        press = HandlerObject<IPointerClickHandler>(over.Get());
    }
    // Stored after OnPointerDown has run, so that handler does not yet see the objects of this
    // press.
    data.pointerPress = press;
    data.rawPointerPress = over;
    data.pointerDrag = HandlerObject<IDragHandler>(over.Get());
    Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
}

// Updates the hover on every move, then starts or continues a drag if the press found a drag
// handler. When the pressed object is also the dragged one, it keeps its press and may still be
// clicked on release.
void EventSystem::Move(PointerState& state) {
    PointerEventData& data = state.data;
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(state, data.pointerCurrentRaycast.gameObject.Get());
    if (!data.pressed || !data.pointerDrag) return;

    if (!data.dragging) {
        // Measured from the press position rather than the last one, so slow movement adds up.
        // With a threshold of 10, a distance of 9.9 waits and 10 starts the drag.
        float moved = Vector2::Distance(data.pressPosition, data.position);
        if (data.useDragThreshold && moved < dragThreshold_) return;
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The drag belongs to another object (a list under a button): the
        // button is released now and will not be clicked.
        if (data.pointerPress && !(data.pointerPress == data.pointerDrag)) {
            Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
    }
    // The move that starts a drag also sends the first OnDrag, right after OnBeginDrag.
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: pointer up, click, end of drag, then the reset. The handlers
// therefore still see the press and drag data, and the objects are let go only afterwards.
void EventSystem::Up(PointerState& state) {
    PointerEventData& data = state.data;
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

    Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget =
        HandlerObject<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    // Looked up after OnPointerUp, which may have destroyed the object; no click is sent then.
    GameObject* pressed = data.pointerPress.Get();
    // A click needs the release over the same handling object as the press. Pressing a button's
    // label and releasing on its background counts, because both resolve to the button.
    if (pressed && data.eligibleForClick && pressed == clickTarget) {
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    // The mouse goes on hovering where it was released. Any other pointer is gone, so everything
    // it hovered gets its exit before ProcessEvents erases the state.
    UpdateHover(state,
                data.pointerId == kMousePointerId ? data.pointerCurrentRaycast.gameObject.Get() : nullptr);
}

void EventSystem::Scroll(PointerState& state, Vector2 delta) {
    PointerEventData& data = state.data;
    data.scrollDelta = delta;
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(state, data.pointerCurrentRaycast.gameObject.Get());
    GameObject* target = HandlerObject<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get());
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
    // The delta holds only while OnScroll runs, so later events of this pointer do not carry an
    // old scroll.
    data.scrollDelta = Vector2::zero();
}

// Moves the selection, telling the old object first and then the new one. Selecting the current
// object again sends nothing, and null just clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (changingSelection_) {
        Log::Error(
            "EventSystem::SetSelectedGameObject: called from inside OnSelect/OnDeselect; ignored "
            "(change the selection after the handler returns)");
        return;
    }
    if (selected_.Get() == object) return;
    changingSelection_ = true;
    Ref<GameObject> previous = selected_;
    // OnDeselect may destroy the object about to be selected, so it is held as a Ref and looked up
    // again before OnSelect.
    Ref<GameObject> next = object;
    // During OnDeselect nothing is selected; by OnSelect the new object already is.
    selected_.Reset();
    Execute<IDeselectHandler>(previous.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_ = next;
    Execute<ISelectHandler>(next.Get(), [](ISelectHandler& h) { h.OnSelect(); });
    changingSelection_ = false;
}

}  // namespace qm
