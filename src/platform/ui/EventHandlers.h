#pragma once

#include <string>

#include "platform/ui/PointerEventData.h"

namespace qm {

/// Keys for the interface: the editing keys a focused text field understands
/// (Backspace to Escape), and the keys that move the focus between widgets
/// (arrows, Tab, Shift+Tab) and press (Return) or leave (Escape) what it is on.
enum class UiKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, Up, Down, Tab, BackTab };

/// Whether a text field being edited takes `key` (the others move the focus).
constexpr bool IsEditKey(UiKey key) {
    return key != UiKey::Up && key != UiKey::Down && key != UiKey::Tab && key != UiKey::BackTab;
}

// Interfaces that components implement to receive interface events. The
// event system calls every enabled component of the receiving object that
// implements one. A press, click, drag or scroll goes to the first object at
// or above the hit graphic with a receiver, so a label over a button lets the
// press through to the button.

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that received the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release on the same object, not taken over by a drag.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// At the press, before any movement: may clear useDragThreshold.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Each pointer movement while dragging.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    /// This object became the event system's selected object.
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    /// Typed text (UTF-8), sent to the selected object.
    virtual void OnTextInput(const std::string& text) = 0;
    /// An editing key, sent to the selected object while it is editing.
    virtual void OnEditKey(UiKey key) = 0;
    /// Whether it takes typed text and editing keys now; while it does not,
    /// keys go to the interface's navigation instead.
    virtual bool isEditing() const { return true; }
};

}  // namespace qm
