/*
 * Injects pointer, scroll, text and key events into an engine's EventSystem and runs a frame after
 * each, so the effects are there when the call returns. Tap, Drag and Click are built from Press,
 * MoveTo and Release, which share one pointer id. Click, Drag and Type check their preconditions
 * first and report a failure without injecting anything.
 */
#include "platform/ui/testing/UiDriver.h"

#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace qm::testing {
namespace {

// Climbs from the object to its root and puts each parent's name in front, giving a path like
// 'Window/Panel/Button'.
std::string Describe(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* at = object.transform().parent(); at; at = at->parent()) {
        path = at->gameObject().name() + "/" + path;
    }
    return "'" + path + "'";
}

std::string Describe(Vector2 point) {
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

}  // namespace

// Keeps plain pointers to the engine and its EventSystem, so both must outlive the driver.
UiDriver::UiDriver(Engine& engine, int pointerId) : engine_(&engine), pointerId_(pointerId) {
    events_ = engine.GetSystem<EventSystem>();
    if (!events_) events_ = &engine.AddSystem<EventSystem>();
}

// Only the first name is searched for in the scene; the rest is resolved below that object.
// "Window/Panel/Button" finds Window, then looks up "Panel/Button" under it. Without a slash,
// substr takes the whole string.
GameObject* UiDriver::Find(std::string_view nameOrPath) {
    std::size_t slash = nameOrPath.find('/');
    GameObject* first = FindGameObject(nameOrPath.substr(0, slash));
    if (!first || slash == std::string_view::npos) return first;
    Transform* found = first->transform().Find(nameOrPath.substr(slash + 1));
    return found ? &found->gameObject() : nullptr;
}

Vector2 UiDriver::CenterOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->screenRect().center() : Vector2{};
}

Vector2 UiDriver::CenterOf(std::string_view nameOrPath) {
    if (GameObject* object = Find(nameOrPath)) return CenterOf(*object);
    // Logs and still returns a point on the screen, since a Vector2 result cannot carry a failure
    // to the test.
    Log::Error("UiDriver::CenterOf: no active object '" + std::string(nameOrPath) + "'");
    return Screen::size() * 0.5f;
}

::testing::AssertionResult UiDriver::Click(std::string_view nameOrPath) {
    GameObject* object = Find(nameOrPath);
    if (!object) return ::testing::AssertionFailure() << "no active object '" << nameOrPath << "' to click";
    return Click(*object);
}

::testing::AssertionResult UiDriver::Click(const GameObject& object) {
    // The checks go from the object itself to what lies over it, so the message names the first
    // obstacle. Later ones rely on earlier ones: the area is read only once the RectTransform is
    // known to exist.
    if (!object.activeInHierarchy()) return ::testing::AssertionFailure() << Describe(object) << " is hidden";
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->rootCanvas()) {
        return ::testing::AssertionFailure() << Describe(object) << " is not an element of a canvas";
    }
    Rect area = rect->screenRect();
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return ::testing::AssertionFailure()
               << Describe(object) << " has no area on the screen (an overlay element is needed)";
    }
    Vector2 point = area.center();
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
    if (hits.empty()) {
        return ::testing::AssertionFailure() << "nothing takes the pointer at " << Describe(point)
                                             << ", the centre of " << Describe(object);
    }
    GameObject* top = hits.front().gameObject.Get();
    // A hit on a child counts, as a label drawn over its button is often the topmost graphic.
    if (!top || !top->transform().IsChildOf(object.transform())) {
        return ::testing::AssertionFailure()
               << Describe(object) << " is covered at " << Describe(point) << " by "
               << (top ? Describe(*top) : std::string("a destroyed object"));
    }
    // Taps the very point that was tested. Success means the press was sent to the object, not
    // that a handler reacted.
    Tap(point);
    return ::testing::AssertionSuccess();
}

void UiDriver::Tap(Vector2 screenPoint) {
    Press(screenPoint);
    Release(screenPoint);
}

::testing::AssertionResult UiDriver::Drag(Vector2 from, Vector2 to, int steps) {
    // Also keeps the division below from having a zero divisor.
    if (steps < 1) return ::testing::AssertionFailure() << "a drag needs at least one move, got " << steps;
    Press(from);
    // Starts at 1 because Press has already put the pointer at the start. With 4 steps the moves
    // land at 0.25, 0.5, 0.75 and 1 of the way, so the last is at the end point before the
    // release.
    for (int i = 1; i <= steps; ++i) {
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    Release(to);
    return ::testing::AssertionSuccess();
}

void UiDriver::Press(Vector2 screenPoint) {
    events_->InjectPointerDown(pointerId_, screenPoint);
    last_ = screenPoint;
    Step();
}

void UiDriver::MoveTo(Vector2 screenPoint) {
    events_->InjectPointerMove(pointerId_, screenPoint);
    last_ = screenPoint;
    Step();
}

void UiDriver::Release(Vector2 screenPoint) {
    events_->InjectPointerUp(pointerId_, screenPoint);
    last_ = screenPoint;
    Step();
}

void UiDriver::Scroll(Vector2 screenPoint, Vector2 delta) {
    events_->InjectScroll(pointerId_, screenPoint, delta);
    Step();
}

::testing::AssertionResult UiDriver::Type(std::string_view text) {
    // Checks only that something is selected, not that it accepts text.
    if (!events_->currentSelectedGameObject()) {
        return ::testing::AssertionFailure() << "nothing is selected to type \"" << text << "\" into";
    }
    // The whole string goes in as one event and takes one frame, however long it is.
    events_->InjectText(std::string(text));
    Step();
    return ::testing::AssertionSuccess();
}

// Needs no selection, unlike Type: a key can also be what first gives a screen its focus.
void UiDriver::PressKey(UiKey key) {
    events_->InjectKey(key);
    Step();
}

// A fixed frame time keeps runs independent of the machine's speed; 60 frames make one second of
// game time.
void UiDriver::Step(int frames) { engine_->Run(frames, kFrame); }

}  // namespace qm::testing
