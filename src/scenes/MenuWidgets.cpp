/*
 * Builds the menu's widgets as small trees of interface objects: a rect is created under a parent,
 * then components are added to its object and linked to each other. Place, AddImage and AddLabel
 * are the base that the larger builders combine, so spacing, sprites and text style are settled in
 * one spot. The static builders keep no state. AddButton and AddTabToggle also read `sounds`,
 * which has to be set before they run, because the click is bound while the widget is built.
 */
#include "scenes/MenuWidgets.h"

#include <string_view>

#include "localization/TextLocalization.h"
#include "menu/StartingSceneSoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiObjects.h"
#include "presentation/InterfaceStyle.h"

namespace qm {

const Color MenuWidgets::kLabel = InterfaceStyle::kLabel;
const Color MenuWidgets::kMuted = InterfaceStyle::kMuted;
const Color MenuWidgets::kAccent = InterfaceStyle::kGold;
const Color MenuWidgets::kOnGold = InterfaceStyle::kInk;

// Both anchor corners get the same point, so the element keeps its own `size` when the parent is
// resized and only moves with that point: {1, 0.5} holds it to the middle of the parent's right
// edge.
RectTransform* MenuWidgets::Place(GameObject& parent, const std::string& name, Vector2 size, Vector2 anchor,
                                  Vector2 at) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(at);
    return rect;
}

Image* MenuWidgets::AddImage(RectTransform& rect, const char* sprite, bool raycast, bool simple) {
    auto* image = rect.gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", sprite));
    image->SetType(simple ? Image::Type::Simple : Image::Type::Sliced);
    image->SetRaycastTarget(raycast);
    return image;
}

// The sum of the colour channels decides the shadow: above 1.5 counts as light, so white (3.0)
// gets the effect and black (0) does not. Alpha plays no part.
Text* MenuWidgets::AddLabel(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                            int fontSize, TextAnchor align, Color color) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchoredPosition(at);
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(align);
    label->SetColor(color);
    // Captions lie over buttons and tabs; as a raycast target, the text could take the press meant
    // for the face below.
    label->SetRaycastTarget(false);
    // Light text stands off its panel on a soft shadow; dark text (on gold) needs none.
    if (color.r + color.g + color.b > 1.5f) label->SetEffect(InterfaceStyle::kOnPanel);
    return label;
}

void MenuWidgets::Localize(Text& label, const char* group, const char* key) {
    auto* localized = label.gameObject().AddComponent<TextLocalization>();
    localized->textLocal = &label;
    localized->TypeLocalKey = group;
    localized->LocalKey = key;
}

Text* MenuWidgets::AddText(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                           int fontSize, const char* group, const char* key, TextAnchor align, Color color) {
    Text* label = AddLabel(parent, name, size, at, fontSize, align, color);
    Localize(*label, group, key);
    return label;
}

// With a null `key` there is no caption and `group` goes unread. Otherwise a 200 by 60 button gets
// a 184 by 54 caption box, 8 units clear at each side and 3 above and below.
Button* MenuWidgets::AddButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 anchor,
                               Vector2 at, const char* sprite, const char* group, const char* key,
                               int fontSize) const {
    RectTransform* rect = Place(parent, name, size, anchor, at);
    Image* back = AddImage(*rect, sprite, true);
    auto* button = rect->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(back);
    // A button that cannot be pressed (an equip button on the worn piece) reads as greyed out.
    Selectable::ColorBlock colors;
    // Only the disabled tint is changed; the other states keep the ColorBlock defaults.
    colors.disabled = {0.5f, 0.5f, 0.52f, 0.85f};
    button->SetColors(colors);
    if (sounds)
        button->onClick.Bind(sounds, &StartingSceneSoundManager::PlayAudioEffects,
                             std::string("ButtonPress"));
    // Dark words on the gold face, light ones on the others.
    const Color ink = std::string_view(sprite) == "button" ? kOnGold : kLabel;
    if (key)
        AddText(rect->gameObject(), "Label", {size.x - 16.0f, size.y - 6.0f}, {}, fontSize, group, key,
                TextAnchor::MiddleCenter, ink);
    return button;
}

Toggle* MenuWidgets::AddTabToggle(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                                  const char* group, const char* key, int fontSize) const {
    RectTransform* rect = Place(parent, name, size, {0.5f, 0.5f}, at);
    Image* back = AddImage(*rect, "panel_dark", true);
    // The mark is a separate child stretched over the face and is no raycast target, so presses
    // still land on `back`.
    RectTransform* markRect = CreateUiObject(rect->gameObject(), "On", size);
    markRect->StretchToParent();
    Image* mark = AddImage(*markRect, "tab_on");
    auto* toggle = rect->gameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(back);
    toggle->SetGraphic(mark);
    if (key) AddText(rect->gameObject(), "Label", {size.x - 12.0f, size.y - 6.0f}, {}, fontSize, group, key);
    if (sounds)
        toggle->onValueChanged.Bind(sounds, &StartingSceneSoundManager::PlayAudioEffects,
                                    std::string("ButtonPress"));
    return toggle;
}

// The control's height is also the handle's width, and the track and the handle area are both
// narrowed by that much. At 300 by 40 each is 260 wide, 20 in from either end, so the 40-wide
// handle, centred on an end of its area, meets the control's edge without passing it.
Slider* MenuWidgets::AddSlider(GameObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    RectTransform* rect = Place(parent, name, size, {0.5f, 0.5f}, at);
    RectTransform* trackRect = CreateUiObject(rect->gameObject(), "Track", {size.x, 14.0f});
    trackRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // On an axis stretched between anchors the size delta is added to the parent's width, so a
    // negative value narrows the track.
    trackRect->SetSizeDelta({-size.y, 14.0f});
    AddImage(*trackRect, "bar_background", true);
    RectTransform* fillArea = CreateUiObject(trackRect->gameObject(), "Fill Area", {size.x, 14.0f});
    // The 2-unit inset leaves a 10-unit-high fill inside the 14-unit track.
    fillArea->StretchToParent(2.0f, 2.0f, 2.0f, 2.0f);
    RectTransform* fillRect = CreateUiObject(fillArea->gameObject(), "Fill", {0.0f, 10.0f});
    fillRect->StretchToParent();
    Image* fill = AddImage(*fillRect, "bar_fill");
    fill->SetColor(Color::FromBytes(255, 190, 80));
    RectTransform* handleArea = CreateUiObject(rect->gameObject(), "Handle Slide Area", size);
    handleArea->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    handleArea->SetSizeDelta({-size.y, 0.0f});
    RectTransform* handleRect = CreateUiObject(handleArea->gameObject(), "Handle", {size.y, size.y});
    Image* handle = AddImage(*handleRect, "joystick_knob", true, true);
    auto* slider = rect->gameObject().AddComponent<Slider>();
    slider->SetTargetGraphic(handle);
    slider->SetFillRect(fillRect);
    slider->SetHandleRect(handleRect);
    return slider;
}

RectTransform* MenuWidgets::AddModal(GameObject& root, const std::string& name, Vector2 size) {
    RectTransform* backdrop = CreateUiObject(root, name, {100.0f, 100.0f});
    // Replaces the 100 by 100 starting size, so the backdrop follows the canvas.
    backdrop->StretchToParent();
    Image* dim = AddImage(*backdrop, "white", true);
    dim->SetColor(Color::FromBytes(8, 12, 20, 170));
    return AddPanel(backdrop->gameObject(), "Panel", size, {0.5f, 0.5f}, {});
}

NavigationScope* MenuWidgets::AddScope(GameObject& window, Selectable* first, Button* cancel) {
    auto* scope = window.AddComponent<NavigationScope>();
    scope->firstSelected = first;
    scope->cancelButton = cancel;
    return scope;
}

RectTransform* MenuWidgets::AddPanel(GameObject& parent, const std::string& name, Vector2 size,
                                     Vector2 anchor, Vector2 at, const char* sprite) {
    RectTransform* rect = Place(parent, name, size, anchor, at);
    AddImage(*rect, sprite, true);
    return rect;
}

}  // namespace qm
