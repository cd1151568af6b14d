#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace qm {

/// A one-line text field (the nickname). Pressing it selects and focuses it;
/// while focused it takes typed text and editing keys from the event system.
/// Return ends the edit, Escape ends it restoring the text it had when
/// focused, and so does pressing elsewhere or hiding the field; every end of
/// an edit invokes onEndEdit with the final text, every change of the text
/// invokes onValueChanged. Destroying a focused field ends nothing: it just
/// goes, without calling out into a screen that may be dying with it.
///
/// Text is UTF-8 throughout: the character limit counts characters, not
/// bytes, editing moves and deletes whole characters, and typed input loses
/// ill-formed bytes and control characters before it is inserted. The label
/// (`textComponent`) shows the text literally, with rich text turned off, so
/// a name typed with markup in it reads as typed.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cleaned and cut to the limit like typed text), notifying a change.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    /// Most characters the text may hold; 0 for no limit. Lowering it cuts the text.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return label_.Get(); }
    void SetTextComponent(Text* label);
    /// Shown while the text is empty ("Enter a name").
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    /// A thin mark blinking at the caret while editing: a child of the label,
    /// which it follows along the label's left-aligned first line; may be empty.
    RectTransform* caret() const { return caretMark_.Get(); }
    void SetCaret(RectTransform* mark);

    bool isFocused() const { return focused_; }
    /// Caret position, in characters from the start.
    std::size_t caretPosition() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& text) override;
    void OnEditKey(UiKey key) override;
    bool isEditing() const override { return focused_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override;

private:
    void Set(std::string value, bool notify);
    void Changed(bool notify);
    void ShowText();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> label_;
    Ref<Graphic> placeholder_;
    Ref<RectTransform> caretMark_;
    bool focused_ = false;
    std::size_t caret_ = 0;  // bytes, on a character boundary
    std::string textAtFocus_;
    double focusTime_ = 0.0;  // seconds of game time
};

}  // namespace qm
