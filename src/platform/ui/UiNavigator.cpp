/*
 * Turns keys into focus moves, presses and slider changes, and keeps a frame around the focused
 * widget. The focus itself lives in the EventSystem's selection; Focused reads it back and accepts
 * it only if it is usable and inside the top NavigationScope. Navigate acts on one key at a time,
 * while LateUpdate notices when another scope has come on top and then places or hides the frame.
 * keyboardMode_ links the two: a key sets it, a pointer press clears it, and the frame shows only
 * while it is set.
 */
#include "platform/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NavigationScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace qm {
namespace {

// A function-local static is built on first use, so no other static's construction order matters.
Ref<UiNavigator>& CurrentRef() {
    static Ref<UiNavigator> current;
    return current;
}

// Falls back to a default Rect when there is no RectTransform, so callers need no null check.
Rect ScreenRectOf(const Selectable& widget) {
    const RectTransform* rect = widget.GetComponent<RectTransform>();
    return rect ? rect->screenRect() : Rect{};
}

Vector2 Centre(const Rect& rect) { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }

// The walk starts at the object itself, so a scope's own object counts as within the scope.
bool Within(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        if (&at->gameObject() == &ancestor) return true;
    }
    return false;
}

bool Usable(const Selectable& widget) {
    const Rect area = ScreenRectOf(widget);
    return widget.IsInteractable() && area.width > 0.0f && area.height > 0.0f;
}

}  // namespace

UiNavigator* UiNavigator::Current() { return CurrentRef().Get(); }

void UiNavigator::OnEnable() { CurrentRef() = this; }

void UiNavigator::OnDisable() {
    // Only the current navigator clears the slot. If A is enabled, then B, disabling A leaves B
    // current.
    if (CurrentRef() == this) CurrentRef().Reset();
}

std::vector<Selectable*> UiNavigator::Candidates() const {
    std::vector<Selectable*> widgets;
    if (const NavigationScope* scope = NavigationScope::Top()) {
        widgets = scope->GetComponentsInChildren<Selectable>();
    } else {
        widgets = FindObjectsOfType<Selectable>();
    }
    // Filtering here means Step and Nearest need not check whether a widget can take the focus.
    std::erase_if(widgets, [](const Selectable* widget) { return !Usable(*widget); });
    // Screen order: rows from the top, then left to right (a row is as tall as a finger).
    std::stable_sort(widgets.begin(), widgets.end(), [](const Selectable* a, const Selectable* b) {
        const Vector2 ca = Centre(ScreenRectOf(*a)), cb = Centre(ScreenRectOf(*b));
        if (std::fabs(ca.y - cb.y) > 20.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return widgets;
}

// The selection is checked again on each call, because a widget may have been disabled, lost its
// area or been covered by a new scope since it was selected. Callers must expect nullptr even
// while the EventSystem still has a selection.
Selectable* UiNavigator::Focused() const {
    const EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    Selectable* widget = selected ? selected->GetComponent<Selectable>() : nullptr;
    if (!widget || !Usable(*widget)) return nullptr;
    const NavigationScope* scope = NavigationScope::Top();
    return !scope || Within(widget->gameObject(), scope->gameObject()) ? widget : nullptr;
}

void UiNavigator::Navigate(UiKey key) {
    // Set before the key is looked at, so even a key that moves nothing lets LateUpdate show the
    // frame again.
    keyboardMode_ = true;
    if (key == UiKey::Escape) {
        // Escape is handled before the focus is asked for, so it cancels the scope even when
        // nothing in it is focused.
        if (NavigationScope* scope = NavigationScope::Top()) scope->Cancel();
        return;
    }
    const std::vector<Selectable*> widgets = Candidates();
    Selectable* focused = Focused();
    if (!focused) {
        // Entering a window: the first key only puts the focus in it.
        EnterScope(NavigationScope::Top());
        return;
    }
    switch (key) {
        case UiKey::Tab:
            if (Selectable* next = Step(widgets, focused, 1)) Focus(*next);
            return;
        case UiKey::BackTab:
            if (Selectable* previous = Step(widgets, focused, -1)) Focus(*previous);
            return;
        case UiKey::Left:
        case UiKey::Right:
            if (auto* slider = dynamic_cast<Slider*>(focused)) {
                // The step scales with the range: from 0 to 50 with sliderStep 0.1, one press
                // changes the value by 5. Left and Right stay with the slider, so the focus leaves
                // it by Up, Down or the Tab keys.
                const float step = (slider->maxValue() - slider->minValue()) * sliderStep;
                slider->SetValue(slider->value() + (key == UiKey::Right ? step : -step));
                return;
            }
            [[fallthrough]];
        case UiKey::Up:
        case UiKey::Down:
            if (Selectable* nearest = Nearest(widgets, *focused, key)) Focus(*nearest);
            return;
        case UiKey::Return:
            Press(*focused);
            return;
        default:
            return;  // the other editing keys mean nothing outside a text field
    }
}

// Tries the widget the scope last had, then its configured first one, then the first candidate on
// screen. Each is tested for use, as it may have been disabled or destroyed meanwhile. Both
// callers pass NavigationScope::Top(), which the fallback relies on, since Candidates looks up the
// top scope itself. With no usable widget the selection stays as it was.
void UiNavigator::EnterScope(NavigationScope* scope) {
    Selectable* first = scope ? scope->lastFocused.Get() : nullptr;
    if (!first || !Usable(*first)) first = scope ? scope->firstSelected.Get() : nullptr;
    if (!first || !Usable(*first)) {
        const std::vector<Selectable*> widgets = Candidates();
        first = widgets.empty() ? nullptr : widgets.front();
    }
    if (first) Focus(*first);
}

void UiNavigator::Focus(Selectable& widget) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&widget.gameObject());
    ScrollIntoView(widget);
}

// A click receiver may destroy the widget or its whole window, so nothing here or in Navigate
// touches the widget after this call. Other kinds of Selectable, such as a slider, ignore Return.
void UiNavigator::Press(Selectable& widget) {
    if (auto* button = dynamic_cast<Button*>(&widget)) {
        button->onClick.Invoke();
    } else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
        toggle->SetIsOn(!toggle->isOn());
    } else if (auto* field = dynamic_cast<InputField*>(&widget)) {
        field->ActivateInputField();
    }
}

Selectable* UiNavigator::Step(const std::vector<Selectable*>& widgets, Selectable* from, int by) const {
    if (widgets.empty()) return nullptr;
    const auto at = std::find(widgets.begin(), widgets.end(), from);
    if (at == widgets.end()) return widgets.front();
    const auto count = static_cast<std::ptrdiff_t>(widgets.size());
    // Adding count keeps the left side from going negative, where % would give a negative index.
    // With 5 widgets, stepping back from index 0 gives (0 - 1 + 5) % 5 = 4, the last one.
    const std::ptrdiff_t index = ((at - widgets.begin()) + by + count) % count;
    return widgets[static_cast<std::size_t>(index)];
}

// Scores each widget by its distance along the direction plus twice its distance to the side, and
// takes the lowest. One 100 ahead and level scores 100; one 60 ahead but 30 aside scores 120 and
// loses. On a tie the earlier in the list wins.
Selectable* UiNavigator::Nearest(const std::vector<Selectable*>& widgets, Selectable& from,
                                 UiKey direction) const {
    const Vector2 way = direction == UiKey::Left    ? Vector2{-1.0f, 0.0f}
                        : direction == UiKey::Right ? Vector2{1.0f, 0.0f}
                        : direction == UiKey::Up    ? Vector2{0.0f, 1.0f}
                                                    : Vector2{0.0f, -1.0f};
    const Vector2 origin = Centre(ScreenRectOf(from));
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* widget : widgets) {
        if (widget == &from) continue;
        const Vector2 offset = Centre(ScreenRectOf(*widget)) - origin;
        const float along = offset.x * way.x + offset.y * way.y;
        if (along <= 1.0f) continue;  // not that way
        // The cross product with a unit vector is the sideways distance, whichever side the widget
        // is on.
        const float across = std::fabs(offset.x * way.y - offset.y * way.x);
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) best = widget, bestScore = score;
    }
    return best;
}

void UiNavigator::ScrollIntoView(Selectable& widget) const {
    ScrollRect* scroll = nullptr;
    // Starts at the parent, so a ScrollRect on the widget itself is not taken, and stops at the
    // innermost one.
    for (Transform* at = widget.transform().parent(); at && !scroll; at = at->parent())
        scroll = at->gameObject().GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    const RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    const Canvas* canvas = viewport ? viewport->rootCanvas() : nullptr;
    if (!content || !canvas || !scroll->vertical()) return;
    const Rect view = viewport->screenRect();
    const Rect item = ScreenRectOf(widget);
    // Screen rectangles are in pixels and the content offset in canvas units, hence the division.
    // At scale 2, an item 40 pixels below the view raises the content by 20 units.
    const float scale = canvas->scaleFactor();
    Vector2 offset = content->anchoredPosition();
    if (item.y < view.y) offset.y += (view.y - item.y) / scale;  // below: bring the content up
    if (item.y + item.height > view.y + view.height)
        offset.y -= (item.y + item.height - view.y - view.height) / scale;
    // An item already in view leaves the offset unchanged, and the scroll is not touched.
    if (offset.y != content->anchoredPosition().y) scroll->SetContentOffset(offset);
}

bool UiNavigator::frameShown() const {
    const RectTransform* frame = focusFrame.Get();
    return frame && frame->gameObject().activeSelf();
}

void UiNavigator::LateUpdate() {
    // A window opened or closed: the keys carry on in the window now on top.
    NavigationScope* top = NavigationScope::Top();
    if (!(lastTop_ == top)) {
        // Only a scope that is still alive and enabled was covered rather than closed, so only
        // that one needs its widget remembered.
        if (NavigationScope* covered = lastTop_.Get(); covered && covered->isActiveAndEnabled()) {
            const EventSystem* events = EventSystem::current();
            GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
            // Without this test, a widget selected in some other window would be stored as this
            // scope's own.
            if (selected && Within(*selected, covered->gameObject()))
                covered->lastFocused = selected->GetComponent<Selectable>();
        }
        lastTop_ = top;
        // In pointer use, a window that opens does not take the focus by itself.
        if (keyboardMode_ && !Focused()) EnterScope(top);
    }
    RectTransform* frame = focusFrame.Get();
    if (!frame) return;
    Selectable* focused = keyboardMode_ ? Focused() : nullptr;
    const Canvas* canvas = frame->rootCanvas();
    if (!focused || !canvas) {
        if (frame->gameObject().activeSelf()) frame->gameObject().SetActive(false);
        return;
    }
    // The frame hangs from its canvas's lower-left corner, in canvas units.
    const Rect area = ScreenRectOf(*focused);
    const float scale = canvas->scaleFactor();
    frame->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    frame->SetAnchoredPosition(Centre(area) / scale);
    // The padding counts on both sides: a widget 200 pixels wide at scale 2 with padding 6 gets a
    // frame of 100 + 12 = 112 units.
    frame->SetSizeDelta(
        {area.width / scale + 2.0f * framePadding, area.height / scale + 2.0f * framePadding});
    // Shown only after it is placed, so it does not appear at its old position.
    if (!frame->gameObject().activeSelf()) frame->gameObject().SetActive(true);
}

// Without this, a cloned screen's navigator would keep moving the original's frame.
void UiNavigator::OnClone(const CloneMap& map) { map.Remap(focusFrame); }

}  // namespace qm
