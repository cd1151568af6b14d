/*
 * Builds the end-of-battle window as a tree of UI objects and hands the parts that change later to
 * a new EndBattleWindow. Small helpers each make one object or row, and the builders place them by
 * fixed offsets inside the panel. Fixed wording comes through localization keys, while number
 * texts and skill icons are left blank and kept as pointers in the window component. That
 * component is therefore added before the parts that are stored in it. The skill slots, the rating
 * row, the mode blocks and the panel itself all end up inactive.
 */
#include "scenes/EndBattleWindowView.h"

#include <string>

#include "battle/EndBattleWindow.h"
#include "localization/TextLocalization.h"
#include "overlay/CombatUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"

namespace qm {
namespace {

const Color kLabel = Color::FromBytes(244, 238, 224);
const Color kNumber = Color::FromBytes(255, 214, 102);

RectTransform* Place(GameObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchoredPosition(at);
    return rect;
}

// A null sprite name gives an image without a picture, to be set later, as for the skill icons.
Image* AddImage(RectTransform& rect, const char* sprite) {
    auto* image =
        rect.gameObject().AddComponent<Image>(sprite ? SpriteAtlas::FindSprite("GUI", sprite) : nullptr);
    // Decoration only: it must not catch presses meant for something else.
    image->SetRaycastTarget(false);
    return image;
}

// Sets the look but no text; that comes from a TextLocalization on the same object or from whoever
// holds the returned pointer.
Text* AddText(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, int fontSize,
              TextAnchor align, Color color = kLabel) {
    auto* text = Place(parent, name, size, at)->gameObject().AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

// A label the scene's Localization fills from the battle group.
Text* AddLocalized(GameObject& parent, const std::string& key, Vector2 size, Vector2 at, int fontSize,
                   TextAnchor align = TextAnchor::MiddleLeft) {
    // The key serves as the object's name too.
    Text* text = AddText(parent, key, size, at, fontSize, align);
    auto* local = text->gameObject().AddComponent<TextLocalization>();
    local->TypeLocalKey = "Battle";
    local->LocalKey = key;
    return text;
}

// One reward row: icon (or none), label and the number on the right.
Text* AddRow(GameObject& panel, const std::string& name, const char* group, const char* key, const char* icon,
             float y) {
    // Measured from the row's middle, the icon spans -258 to -222, the label -220 to 80 and the
    // value 80 to 260, so they fill the 520 units without overlapping. A row without an icon keeps
    // its label in the same place, so the labels line up.
    RectTransform* row = Place(panel, name, {520.0f, 44.0f}, {0.0f, y});
    GameObject& object = row->gameObject();
    if (icon) AddImage(*Place(object, "Icon", {36.0f, 36.0f}, {-240.0f, 0.0f}), icon);
    Text* label = AddText(object, "Label", {300.0f, 40.0f}, {-70.0f, 0.0f}, 26, TextAnchor::MiddleLeft);
    auto* local = label->gameObject().AddComponent<TextLocalization>();
    local->TypeLocalKey = group;
    local->LocalKey = key;
    // Only the value is returned; its parent is the row, which is how the rating row is found
    // again for hiding.
    return AddText(object, "Value", {180.0f, 40.0f}, {170.0f, 0.0f}, 30, TextAnchor::MiddleRight, kNumber);
}

void BuildSkillRow(GameObject& panel, EndBattleWindow& window) {
    AddLocalized(panel, "LearnedSpells", {520.0f, 34.0f}, {0.0f, -60.0f}, 22, TextAnchor::MiddleCenter);
    for (int i = 0; i < EndBattleWindow::kSkillSlots; ++i) {
        // The offsets are -92, 0 and 92, which leaves 16 units between slots 76 wide. Subtracting
        // 1 centres a row of three; another slot count needs another offset.
        RectTransform* slot = Place(panel, "Skill" + std::to_string(i + 1), {76.0f, 76.0f},
                                    {static_cast<float>(i - 1) * 92.0f, -112.0f});
        AddImage(*slot, "spell_slot");
        Image* icon = AddImage(*Place(slot->gameObject(), "Icon", {58.0f, 58.0f}, {}), nullptr);
        slot->gameObject().SetActive(false);  // shown for the spells learned in the battle
        // Both arrays use the same index: the slot object to show and the icon inside it to fill.
        window.endSkillObj[static_cast<std::size_t>(i)] = &slot->gameObject();
        window.endSkillMass[static_cast<std::size_t>(i)] = icon;
    }
}

// The two blocks take the same place at -190, so they would overlap if both were shown; each
// starts hidden.
void BuildModeBlocks(GameObject& panel, EndBattleWindow& window) {
    RectTransform* deadly = Place(panel, "DeadlyBattle", {520.0f, 70.0f}, {0.0f, -190.0f});
    AddLocalized(deadly->gameObject(), "BattleTime", {300.0f, 36.0f}, {-100.0f, 0.0f}, 26);
    window.playTimer = AddText(deadly->gameObject(), "PlayTimer", {180.0f, 36.0f}, {150.0f, 0.0f}, 30,
                               TextAnchor::MiddleRight, kNumber);
    deadly->gameObject().SetActive(false);
    window.deadlyBattle = &deadly->gameObject();

    RectTransform* royale = Place(panel, "BattleRoyaleInfo", {520.0f, 70.0f}, {0.0f, -190.0f});
    Text* note = AddLocalized(royale->gameObject(), "BattleRoyaleInfo", {500.0f, 64.0f}, {}, 22,
                              TextAnchor::MiddleCenter);
    // Keeps a long translation within the 500 units by breaking it into lines.
    note->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
    royale->gameObject().SetActive(false);
    // The note inside has the same name as its block; the window keeps the outer object, so the
    // whole block is switched.
    window.battleRoyaleInfo = &royale->gameObject();
}

}  // namespace

EndBattleWindow* BuildEndBattleWindow(GameObject& root, CombatUI& ui) {
    RectTransform* panel = Place(root, "WinWindow", {600.0f, 520.0f}, {0.0f, 20.0f});
    // Sliced drawing stretches the middle of the sprite and keeps its borders at their own size.
    AddImage(*panel, "panel")->SetType(Image::Type::Sliced);
    GameObject& object = panel->gameObject();
    auto* window = object.AddComponent<EndBattleWindow>();

    AddLocalized(object, "EndBattleTitle", {560.0f, 50.0f}, {0.0f, 218.0f}, 38, TextAnchor::MiddleCenter);
    AddLocalized(object, "Rewards", {520.0f, 34.0f}, {0.0f, 170.0f}, 22, TextAnchor::MiddleCenter);
    window->countCoins = AddRow(object, "Coins", "UI", "Coins", "coin", 128.0f);
    window->countExp = AddRow(object, "Experience", "UI", "Experience", nullptr, 82.0f);
    // Rows are placed by y, not by order of creation: coins 128, experience 82, kills 36, rating
    // -10, which is 46 apart for rows 44 high. With the rating lowest, hiding it leaves no gap
    // between the others.
    window->countRating = AddRow(object, "Rating", "Battle", "Rating", nullptr, -10.0f);
    // Relies on AddRow putting the value directly under the row; with another level between, only
    // part of the row would be hidden.
    window->countRatingObj = &window->countRating->gameObject().transform().parent()->gameObject();
    window->countRatingObj->SetActive(false);
    window->countKill = AddRow(object, "Kills", "UI", "Kills", "attack_button", 36.0f);
    BuildSkillRow(object, *window);
    BuildModeBlocks(object, *window);

    object.SetActive(false);  // the battle manager shows it at the end
    // The UI gets the object to switch on, and the caller gets the component that fills it.
    ui.winWindow = &object;
    return window;
}

}  // namespace qm
