/*
 * Assembles the widgets the player sees and touches during a battle as a tree of UI objects under
 * one canvas. Four builders each add a part of the tree and, where later code must reach a widget,
 * store its pointer in CombatUI or in the level-up manager. Small helpers handle placing, images
 * and labels, so the builders hold mostly layout numbers. Nothing is refreshed here: counts, icons
 * and fill amounts are left at starting values for the components that received the pointers. The
 * spell buttons must exist before the battle windows and the keyboard are set up, since both read
 * the arrays filled here.
 */
#include "scenes/BattleOverlay.h"

#include <array>
#include <string>

#include "combat/CharacterStats.h"
#include "combat/MobileController.h"
#include "levelup/LvlUpUpgradManager.h"
#include "localization/TextLocalization.h"
#include "overlay/CombatUI.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/InterfaceStyle.h"

namespace qm {
namespace {

// Positions and sizes below are in units of this 1280 by 720 layout, not in device pixels.
constexpr Vector2 kReference{1280.0f, 720.0f};

// Spell buttons around the attack button, from its lower left up to its top,
// as a thumb reaches them; offsets from the screen's lower-right corner.
constexpr std::array<Vector2, CombatUI::kSpellButtons> kSpellButtonAt{
    Vector2{-395.0f, 105.0f}, Vector2{-360.0f, 310.0f}, Vector2{-185.0f, 395.0f}};
constexpr float kSpellButtonSize = 128.0f;
// The spell's round icon and its cooldown shade fill the slot's ring.
constexpr float kSpellIconSize = 112.0f;
// The three spell buttons lie on an arc around this point: their centres are about 226, 225 and
// 220 units away. With half sizes of 95 and 64 that leaves roughly 60 units between the attack
// button and each spell, so moving this point means moving kSpellButtonAt with it.
constexpr Vector2 kAttackAt{-180.0f, 175.0f};

const Color kLabel = InterfaceStyle::kLabel;
// Dark enough that a spell cooling down reads as out of reach at a glance,
// light enough that its icon still shows which spell it is.
const Color kCooldownShade = Color::FromBytes(8, 12, 10, 196);

std::shared_ptr<const Sprite> Gui(const char* name) { return SpriteAtlas::FindSprite("GUI", name); }

// Pins both anchors to one point, so the object keeps its size and `at` is measured from that
// point of the parent. For example, anchor {1, 0} with {-180, 175} puts the attack button at
// (1100, 175) on a 1280 by 720 canvas.
RectTransform* Place(GameObject& parent, const char* name, Vector2 size, Vector2 anchor, Vector2 at) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(at);
    return rect;
}

// Images ignore presses unless asked otherwise, so decoration drawn over a button does not swallow
// its touch. Pass `raycast` only for the graphic that a Button uses as its target. A null sprite
// is accepted for icons whose picture is chosen later.
Image* AddImage(RectTransform& rect, std::shared_ptr<const Sprite> sprite, bool raycast = false) {
    auto* image = rect.gameObject().AddComponent<Image>(std::move(sprite));
    image->SetRaycastTarget(raycast);
    return image;
}

// Unlike Place, this leaves the anchors as CreateUiObject sets them, so `at` is measured from the
// parent's middle.
Text* AddLabel(GameObject& parent, const char* name, Vector2 size, Vector2 at, int fontSize,
               TextAnchor align) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchoredPosition(at);
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(align);
    label->SetColor(kLabel);
    label->SetRaycastTarget(false);
    label->SetEffect(InterfaceStyle::kOnPanel);
    return label;
}

// These controls need no CombatUI field: the joystick is handed over whole to CreateJoystick, and
// the attack button calls the player's stats directly.
void BuildControls(GameObject& root, CharacterStats& player) {
    JoystickLayout joystick;
    joystick.backgroundSprite = Gui("joystick_ring");
    joystick.knobSprite = Gui("joystick_knob");
    joystick.anchoredPosition = {190.0f, 190.0f};
    joystick.backgroundSize = 240.0f;
    joystick.knobSize = 100.0f;
    CreateJoystick(root, joystick);

    RectTransform* attack = Place(root, "AttackButton", {190.0f, 190.0f}, {1.0f, 0.0f}, kAttackAt);
    auto* button = attack->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(AddImage(*attack, Gui("attack_button"), true));
    button->onClick.Bind(&player, &CharacterStats::StartAttackAnimation);
}

// Level badge, experience bar and the two counters, top left.
void BuildStatus(GameObject& root, CombatUI& ui) {
    RectTransform* panel = Place(root, "Status", {400.0f, 96.0f}, {0.0f, 1.0f}, {224.0f, -70.0f});
    Image* back = AddImage(*panel, Gui("panel_dark"));
    back->SetType(Image::Type::Sliced);

    RectTransform* badge = Place(panel->gameObject(), "Level", {76.0f, 76.0f}, {0.0f, 0.5f}, {48.0f, 0.0f});
    AddImage(*badge, Gui("spell_slot"));
    ui.currentLvl =
        AddLabel(badge->gameObject(), "LevelNumber", {76.0f, 76.0f}, {}, 34, TextAnchor::MiddleCenter);

    // Starts 95 units from the panel's left edge (240 minus half of 290), clear of the level
    // badge, which ends at 86.
    RectTransform* bar = Place(panel->gameObject(), "ExpBar", {290.0f, 22.0f}, {0.0f, 0.5f}, {240.0f, 18.0f});
    AddImage(*bar, Gui("bar_background"))->SetType(Image::Type::Sliced);
    RectTransform* fill = CreateUiObject(bar->gameObject(), "ExpFill", {290.0f, 22.0f});
    // Insets the fill by 3 units on each side, leaving the background visible as a border. The
    // fill then follows the bar's size, so resizing the bar needs no second change here.
    fill->StretchToParent(3.0f, 3.0f, 3.0f, 3.0f);
    Image* expFill = AddImage(*fill, Gui("bar_fill"));
    expFill->SetType(Image::Type::Filled);
    expFill->SetFillMethod(Image::FillMethod::Horizontal);
    expFill->SetColor(Color::FromBytes(120, 200, 255));
    expFill->SetFillAmount(0.0f);
    ui.currentExpSlider = expFill;

    RectTransform* sword =
        Place(panel->gameObject(), "KillsIcon", {36.0f, 36.0f}, {0.0f, 0.5f}, {115.0f, -20.0f});
    AddImage(*sword, Gui("kills"));
    // Labels count from the panel's middle while the icons count from its left edge. This one
    // begins at 200 - 19 - 45 = 136, just right of the sword icon, which ends at 133. The coin
    // pair works the same way: its label begins at 266 and its icon ends at 262.
    ui.killCount =
        AddLabel(panel->gameObject(), "Kills", {90.0f, 34.0f}, {-19.0f, -20.0f}, 26, TextAnchor::MiddleLeft);
    RectTransform* coin =
        Place(panel->gameObject(), "CoinsIcon", {34.0f, 34.0f}, {0.0f, 0.5f}, {245.0f, -20.0f});
    AddImage(*coin, Gui("coin"));
    ui.coinsCount =
        AddLabel(panel->gameObject(), "Coins", {120.0f, 34.0f}, {126.0f, -20.0f}, 26, TextAnchor::MiddleLeft);

    // The kill feed's lines append themselves here, under the status, the
    // newest at the bottom.
    RectTransform* feed = Place(root, "KillList", {400.0f, 200.0f}, {0.0f, 1.0f}, {224.0f, -230.0f});
    // The layout group places the lines, so whoever adds one only has to parent it to this object.
    auto* stack = feed->gameObject().AddComponent<VerticalLayoutGroup>();
    stack->SetSpacing(4.0f);
    stack->SetChildAlignment(TextAnchor::UpperLeft);
    ui.killList = &feed->gameObject();
}

void BuildSpellButtons(GameObject& root, CombatUI& ui, LvlUpUpgradManager& choices) {
    // The index `k` ties together the position, the SkillButton number and the slot in both
    // arrays, and must stay the same in all of them. Only the object's name and the key hint count
    // from one, so slot 0 reads "1".
    for (int k = 0; k < CombatUI::kSpellButtons; ++k) {
        const std::string name = "SpellButton" + std::to_string(k + 1);
        RectTransform* slot = Place(root, name.c_str(), {kSpellButtonSize, kSpellButtonSize}, {1.0f, 0.0f},
                                    kSpellButtonAt[static_cast<std::size_t>(k)]);
        GameObject& object = slot->gameObject();
        object.SetActive(false);  // shown when its spell is learned
        // The frame is the slot's only press target; the icon, shade and hint above it let touches
        // through. The shade is created after the icon so that it covers it.
        Image* frame = AddImage(*slot, Gui("spell_slot"), true);

        RectTransform* iconRect = CreateUiObject(object, "Icon", {kSpellIconSize, kSpellIconSize});
        Image* icon = AddImage(*iconRect, nullptr);
        RectTransform* shadeRect = CreateUiObject(object, "Cooldown", {kSpellIconSize, kSpellIconSize});
        Image* shade = AddImage(*shadeRect, Gui("cooldown"));
        shade->SetType(Image::Type::Filled);
        shade->SetFillMethod(Image::FillMethod::Radial360);
        shade->SetFillOrigin(2);  // from the top, sweeping clockwise like a clock hand
        shade->SetColor(kCooldownShade);
        shade->SetFillAmount(0.0f);

        RectTransform* hintBack = Place(object, "KeyHint", {34.0f, 34.0f}, {0.0f, 0.0f}, {14.0f, 14.0f});
        AddImage(*hintBack, Gui("joystick_knob"));
        Text* hint =
            AddLabel(hintBack->gameObject(), "Key", {34.0f, 34.0f}, {}, 22, TextAnchor::MiddleCenter);
        hint->SetText(std::to_string(k + 1));
        hint->SetColor(InterfaceStyle::kInk);
        // Clears the effect AddLabel gives for light text on a panel, because this digit is dark
        // ink on the knob picture.
        hint->SetEffect({});

        auto* skill = object.AddComponent<SkillButton>();
        skill->numButton = k;
        skill->imageSkill = icon;
        skill->imageCd = shade;
        auto* button = object.AddComponent<Button>();
        button->SetTargetGraphic(frame);
        button->onClick.Bind(skill, &SkillButton::UseSpell);

        // CombatUI keeps the whole object, which can be shown or hidden, while the level-up
        // manager keeps the SkillButton component on it. The keyboard later copies the manager's
        // array, so it must be filled by then.
        ui.skillButtonList[static_cast<std::size_t>(k)] = &object;
        choices.skillButtonsMas[static_cast<std::size_t>(k)] = skill;
    }
}

// The title over the three choice cards, centred; hidden until a level is
// gained. The title is filled when the scene starts, hidden as it is.
void BuildChoicePanel(GameObject& root, CombatUI& ui, LvlUpUpgradManager& choices) {
    // The panel sits 40 units above the screen's centre. Inside it the title spans 125 to 165 and
    // the cards -150 to 100, within the panel's half height of 175.
    RectTransform* panel = Place(root, "NewSkillList", {760.0f, 350.0f}, {0.5f, 0.5f}, {0.0f, 40.0f});
    AddImage(*panel, Gui("panel"))->SetType(Image::Type::Sliced);
    GameObject& object = panel->gameObject();
    object.SetActive(false);

    Text* title = AddLabel(object, "Title", {720.0f, 40.0f}, {0.0f, 145.0f}, 28, TextAnchor::MiddleCenter);
    auto* titleText = title->gameObject().AddComponent<TextLocalization>();
    titleText->textLocal = title;
    titleText->TypeLocalKey = "Battle";
    titleText->LocalKey = "ChoiceTitle";

    for (int p = 0; p < LvlUpUpgradManager::kOfferSize; ++p) {
        const std::string name = "Choice" + std::to_string(p + 1);
        RectTransform* card = CreateUiObject(object, name, {220.0f, 250.0f});
        // Centres the row around the middle card: p = 0, 1, 2 gives x = -240, 0, 240. Cards 220
        // wide leave gaps of 20 and take 700 of the panel's 760 units. The `p - 1` centres three
        // cards only; another offer size needs another formula.
        card->SetAnchoredPosition({static_cast<float>(p - 1) * 240.0f, -25.0f});
        Image* back = AddImage(*card, Gui("panel_dark"), true);
        back->SetType(Image::Type::Sliced);

        RectTransform* iconRect = CreateUiObject(card->gameObject(), "Icon", {132.0f, 132.0f});
        iconRect->SetAnchoredPosition({0.0f, 40.0f});
        Image* icon = AddImage(*iconRect, nullptr);
        Text* label = AddLabel(card->gameObject(), "Name", {200.0f, 70.0f}, {0.0f, -78.0f}, 24,
                               TextAnchor::MiddleCenter);

        auto* choice = card->gameObject().AddComponent<LvlUpUpgradButton>();
        choice->upgradImage = icon;
        choice->upgradName = label;
        auto* button = card->gameObject().AddComponent<Button>();
        button->SetTargetGraphic(back);
        // The card's index is bound along with the method, so one ChooseGain serves all cards. It
        // matches the card's place in lvlUpUpgradButtonMas, set just below.
        button->onClick.Bind(&choices, &LvlUpUpgradManager::ChooseGain, p);
        choices.lvlUpUpgradButtonMas[static_cast<std::size_t>(p)] = choice;
    }
    ui.newSkillList = &object;
}

}  // namespace

// CombatUI is added before the builders run because they write their widget pointers into it. It
// lives on the canvas object itself, which lets the battle windows attach to the same root through
// `ui.gameObject()`.
CombatUI* BuildBattleOverlay(Scene& scene, CharacterStats& player, LvlUpUpgradManager& choices) {
    Canvas* canvas = CreateOverlayCanvas(scene, "Overlay", kReference, 0.5f);
    GameObject& root = canvas->gameObject();
    auto* ui = root.AddComponent<CombatUI>();
    BuildControls(root, player);
    BuildStatus(root, *ui);
    BuildSpellButtons(root, *ui, choices);
    BuildChoicePanel(root, *ui, choices);
    return ui;
}

}  // namespace qm
