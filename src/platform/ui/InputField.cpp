/*
 * Holds the text, caret and focus of an editable field and mirrors the text into a label and a
 * placeholder. Selection or a click starts an edit and remembers the text for Escape; typed text
 * and keys then act at the caret, which is a byte offset into UTF-8 text. Text changes end in
 * Changed, which refreshes the label before it tells listeners. LateUpdate blinks and places the
 * caret mark from the same state.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Utf8.h"

namespace qm {
namespace {
// A limit of 0 means no limit. The cut is made at a character's byte offset, so no UTF-8 sequence
// is split.
std::string CutToCharacters(std::string text, int limit) {
    if (limit > 0) text.resize(Utf8::OffsetOfCharacter(text, static_cast<std::size_t>(limit)));
    return text;
}
}  // namespace

void InputField::Set(std::string value, bool notify) {
    std::string clean = CutToCharacters(Utf8::Sanitize(value, false), characterLimit_);
    // An equal text stops here, so a listener that sets the same value again does not recurse.
    if (clean == text_) return;
    text_ = std::move(clean);
    caret_ = std::min(caret_, text_.size());
    // The clamped byte offset may fall inside a character of the new text; counting characters and
    // converting back puts it on a boundary.
    caret_ = Utf8::OffsetOfCharacter(text_, Utf8::Length(std::string_view(text_).substr(0, caret_)));
    Changed(notify);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Setting the current text again cuts it to the new limit; listeners are called only if that
    // changes it.
    Set(text_, true);
}

void InputField::Changed(bool notify) {
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* label = label_.Get()) {
        // Typed tags must appear as plain characters, not act as markup.
        label->SetSupportRichText(false);
        label->SetText(text_);
    }
    if (Graphic* hint = placeholder_.Get()) hint->SetEnabled(text_.empty());
}

void InputField::SetTextComponent(Text* label) {
    label_ = label;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

std::size_t InputField::caretPosition() const {
    // Counts characters, not bytes: just after a leading "é", caret_ is 2 and this returns 1.
    return Utf8::Length(std::string_view(text_).substr(0, caret_));
}

void InputField::ActivateInputField() {
    // A click on a field already being edited must not replace the text kept for Escape or move
    // the caret to the end.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = Time::timeAsDouble();
    textAtFocus_ = text_;
    caret_ = text_.size();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the call, so a listener that ends the edit again returns early and onEndEdit
    // does not fire twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    // Still selected after Return ended the edit: a new press edits again.
    ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_) return;
    std::string clean = Utf8::Sanitize(typed, false);
    if (characterLimit_ > 0) {
        std::size_t used = Utf8::Length(text_);
        // With limit 5 and 3 characters held, room is 2 and "abcd" goes in as "ab". The comparison
        // keeps the unsigned subtraction from wrapping.
        std::size_t room = used >= static_cast<std::size_t>(characterLimit_)
                               ? 0
                               : static_cast<std::size_t>(characterLimit_) - used;
        clean.resize(Utf8::OffsetOfCharacter(clean, room));
    }
    if (clean.empty()) return;
    text_.insert(caret_, clean);
    caret_ += clean.size();
    Changed(true);
}

void InputField::OnEditKey(UiKey key) {
    if (!focused_) return;
    switch (key) {
        case UiKey::Backspace:
            if (caret_ > 0) {
                // Removes a whole character: in "aé" with the caret at 3, start is 1 and two bytes
                // go.
                std::size_t start = Utf8::PreviousBoundary(text_, caret_);
                text_.erase(start, caret_ - start);
                caret_ = start;
                Changed(true);
            }
            break;
        case UiKey::Delete:
            if (caret_ < text_.size()) {
                text_.erase(caret_, Utf8::NextBoundary(text_, caret_) - caret_);
                Changed(true);
            }
            break;
        case UiKey::Left:
            caret_ = Utf8::PreviousBoundary(text_, caret_);
            break;
        case UiKey::Right:
            caret_ = Utf8::NextBoundary(text_, caret_);
            break;
        case UiKey::Home:
            caret_ = 0;
            break;
        case UiKey::End:
            caret_ = text_.size();
            break;
        case UiKey::Return:
            DeactivateInputField();
            break;
        case UiKey::Escape:
            if (text_ != textAtFocus_) {
                text_ = textAtFocus_;
                // Listeners hear of the restored text before onEndEdit delivers it.
                Changed(true);
            }
            DeactivateInputField();
            break;
        case UiKey::Up:
        case UiKey::Down:
        case UiKey::Tab:
        case UiKey::BackTab:
            break;  // focus keys, never sent to an edit
    }
}

void InputField::SetCaret(RectTransform* mark) {
    caretMark_ = mark;
    // Hidden at once; LateUpdate shows it again only during an edit.
    if (mark) mark->gameObject().SetActive(false);
}

void InputField::LateUpdate() {
    RectTransform* mark = caretMark_.Get();
    if (!mark) return;
    // On for half a second, off for half a second, from the start of the edit.
    const bool shown = focused_ && std::fmod(Time::timeAsDouble() - focusTime_, 1.0) < 0.5;
    if (mark->gameObject().activeSelf() != shown) mark->gameObject().SetActive(shown);
    if (!shown) return;
    const Text* label = label_.Get();
    float x = 0.0f;
    const std::string_view before = std::string_view(text_).substr(0, caret_);
    // The text is clean (Sanitize), so every position is a whole character.
    for (std::size_t at = 0; label && at < before.size(); at += Utf8::SequenceLength(before, at))
        x += TextMeasure::Advance(Utf8::Decode(before, at), label->fontSize());
    // Anchored to the middle of the parent's left edge, so x, the summed advances of the
    // characters before the caret, counts from there.
    mark->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    mark->SetAnchoredPosition({x, 0.0f});
}

void InputField::OnEnable() { ShowText(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hiding the window mid-edit still hands the typed text over; a field
    // being destroyed (its screen closing, its scene unloading) only drops
    // the focus, as the receivers of the edit may be going with it.
    if (gameObject().destroyed()) {
        focused_ = false;
        return;
    }
    DeactivateInputField();
}

void InputField::OnClone(const CloneMap& map) {
    Selectable::OnClone(map);
    map.Remap(label_);
    map.Remap(placeholder_);
    map.Remap(caretMark_);
    onValueChanged.Remap(map);
    onEndEdit.Remap(map);
    // A clone made during an edit starts unfocused; otherwise ActivateInputField would return
    // early and never begin its own edit.
    focused_ = false;
}

}  // namespace qm
