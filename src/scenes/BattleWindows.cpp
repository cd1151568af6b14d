/*
 * Builds three hidden windows over the battle overlay: the results, the offer of revival and the
 * question before leaving. Each is a dimmed full-screen object with a panel of labels and buttons,
 * whose presses are bound to the component that handles that window. Pointers to the windows go
 * into CombatUI, and the widgets to be filled with results go into EndBattleWindow. If the run has
 * an ADS instance, its callbacks are then connected to this battle. The overlay's spell buttons
 * must already be built, because the results window looks up their SkillButton components.
 */
#include "scenes/BattleWindows.h"

#include <memory>
#include <string>

#include "ads/ADS.h"
#include "ads/HouseAdService.h"
#include "combat/CharacterStats.h"
#include "localization/TextLocalization.h"
#include "overlay/CombatUI.h"
#include "overlay/EndBattleWindow.h"
#include "overlay/ExitBattleControl.h"
#include "overlay/ResurrectionButton.h"
#include "overlay/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/InterfaceStyle.h"

namespace qm {
namespace {

// Mind the names: this kInk is the light InterfaceStyle::kLabel, while the dark
// InterfaceStyle::kInk is called kOnButton here. Swapping them makes text unreadable on its
// background.
const Color kInk = InterfaceStyle::kLabel;
const Color kFaint = InterfaceStyle::kMuted;
const Color kGold = InterfaceStyle::kGold;
const Color kBlood = Color::FromBytes(236, 92, 78);
const Color kOnButton = InterfaceStyle::kInk;
// An alpha of 170 out of 255 is about two thirds opaque, so the battle stays visible behind a
// window.
const Color kDim = Color::FromBytes(6, 9, 16, 170);

constexpr Vector2 kButtonSize{220.0f, 74.0f};
constexpr float kRowWidth = 600.0f;
constexpr float kRowHeight = 40.0f;
constexpr float kSkillSlot = 76.0f;

std::shared_ptr<const Sprite> Gui(const char* name) { return SpriteAtlas::FindSprite("GUI", name); }

// Sets no anchors, so `at` is measured from the parent's middle; {} centres the object.
RectTransform* Place(GameObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchoredPosition(at);
    return rect;
}

// Pictures ignore presses by default. Window turns this back on for the dimmed screen and
// PressButton for the button's face.
Image* Picture(RectTransform& rect, std::shared_ptr<const Sprite> sprite, bool sliced = false) {
    auto* image = rect.gameObject().AddComponent<Image>(std::move(sprite));
    if (sliced) image->SetType(Image::Type::Sliced);
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, int fontSize, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform* rect = Place(parent, name, size, at);
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetRaycastTarget(false);
    // Only light text gets the panel effect, and a channel sum above 1.5 counts as light. The red
    // kBlood just passes: (236 + 92 + 78) / 255 is about 1.59. A slightly darker red would lose
    // the effect without any other change.
    if (color.r + color.g + color.b > 1.5f) label->SetEffect(InterfaceStyle::kOnPanel);
    return label;
}

// A label whose words the scene's Localization fills when the scene starts.
Text* Words(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, int fontSize, Color color,
            const char* group, const char* key, TextAnchor align = TextAnchor::MiddleCenter) {
    // The label is left without text; the two keys tell TextLocalization which words belong in it.
    // Numbers that change in play use Label directly, so that no localized text is tied to them.
    Text* label = Label(parent, name, size, at, fontSize, color, align);
    auto* words = label->gameObject().AddComponent<TextLocalization>();
    words->textLocal = label;
    words->TypeLocalKey = group;
    words->LocalKey = key;
    return label;
}

// A window: a hidden full-screen object that dims the battle and takes its
// presses, with a panel of `size` in the middle. Returns the panel.
GameObject& Window(GameObject& root, const char* name, Vector2 size, GameObject*& window) {
    // Two objects come back and must not be confused: `window` is the full-screen object to show
    // or hide, and the returned panel is its child, where the contents go. Hiding the window hides
    // the panel with it.
    RectTransform* screen = CreateUiObject(root, name);
    screen->StretchToParent();
    window = &screen->gameObject();
    window->SetActive(false);
    Image* dim = Picture(*screen, nullptr);
    dim->SetColor(kDim);
    // Picture has just switched this off. Without it, presses beside the panel would reach the
    // joystick and buttons of the overlay underneath.
    dim->SetRaycastTarget(true);
    RectTransform* panel = Place(*window, "Panel", size, {});
    Picture(*panel, Gui("panel"), true);
    return panel->gameObject();
}

// The caption covers the whole face but ignores presses, so they land on the face. Its object name
// "Label" is relied on by BuildWayOut, which finds it by that name. The sprite name also picks the
// caption's colour, so a new face sprite gets light words unless the test below is extended.
Button* PressButton(GameObject& parent, const char* name, Vector2 at, const char* sprite, const char* key) {
    RectTransform* rect = Place(parent, name, kButtonSize, at);
    Image* face = Picture(*rect, Gui(sprite), true);
    face->SetRaycastTarget(true);
    auto* button = rect->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(face);
    // Dark words on the gold face, light ones on the green.
    Words(rect->gameObject(), "Label", kButtonSize, {}, 28,
          std::string(sprite) == "button" ? kOnButton : kInk, "Battle", key);
    return button;
}

// One row of the results: a caption on the left, its number on the right.
Text* ResultRow(GameObject& parent, const char* name, const char* group, const char* key, int fontSize,
                GameObject** row = nullptr) {
    // The row is not positioned here: its parent either stacks it in a layout group or is itself
    // placed where the row should be. Across the 600 units the caption covers -300 to 120 and the
    // number 130 to 300. Only the number's label is returned, and `row` receives the whole row for
    // callers that add to it or hide it.
    RectTransform* rect = CreateUiObject(parent, name, {kRowWidth, kRowHeight});
    Words(rect->gameObject(), "Caption", {kRowWidth - 180.0f, kRowHeight}, {-90.0f, 0.0f}, fontSize, kInk,
          group, key, TextAnchor::MiddleLeft);
    if (row) *row = &rect->gameObject();
    return Label(rect->gameObject(), "Count", {170.0f, kRowHeight}, {215.0f, 0.0f}, fontSize, kGold,
                 TextAnchor::MiddleRight);
}

void BuildResults(GameObject& panel, EndBattleWindow& end) {
    Words(panel, "Title", {700.0f, 56.0f}, {0.0f, 282.0f}, 44, kGold, "Battle", "EndBattleTitle");
    // This wrapper exists only to give the single kill row a position, as no layout group stacks
    // it.
    RectTransform* kills = Place(panel, "Kills", {kRowWidth, kRowHeight}, {0.0f, 228.0f});
    end.countKill = ResultRow(kills->gameObject(), "KillRow", "UI", "Kills", 30);

    Words(panel, "Rewards", {kRowWidth, 32.0f}, {0.0f, 184.0f}, 24, kFaint, "Battle", "Rewards",
          TextAnchor::MiddleLeft);
    // The rows stack, so the rating row takes no room while it is hidden.
    RectTransform* rows = Place(panel, "RewardRows", {kRowWidth, 3.0f * kRowHeight + 8.0f}, {0.0f, 102.0f});
    // The area is 3 * 40 + 8 = 128 units high, which is three rows with two gaps of 4. A fourth
    // row would run into the learned spells' heading below.
    auto* stack = rows->gameObject().AddComponent<VerticalLayoutGroup>();
    stack->SetSpacing(4.0f);
    stack->SetChildAlignment(TextAnchor::UpperCenter);
    GameObject* coins = nullptr;
    end.countCoins = ResultRow(rows->gameObject(), "Coins", "UI", "Coins", 28, &coins);
    // The icon ends at 127, just left of the number that starts at 130, using the empty end of the
    // caption's space. `coins` is set by the ResultRow call above, so this line has to follow it.
    Picture(*Place(*coins, "CoinIcon", {34.0f, 34.0f}, {110.0f, 0.0f}), Gui("coin"));
    end.countExp = ResultRow(rows->gameObject(), "Experience", "UI", "Experience", 28);
    GameObject* rating = nullptr;
    end.countRating = ResultRow(rows->gameObject(), "Rating", "Battle", "Rating", 28, &rating);
    // Hidden until EndBattleWindow, which receives the row object below, has a reason to show it.
    rating->SetActive(false);
    end.countRatingObj = rating;
}

void BuildLearnedSpells(GameObject& panel, EndBattleWindow& end, const CombatUI& ui) {
    Words(panel, "LearnedSpells", {kRowWidth, 32.0f}, {0.0f, 12.0f}, 24, kFaint, "Battle", "LearnedSpells",
          TextAnchor::MiddleLeft);
    // Learned spells stand side by side from the middle, in learning order.
    RectTransform* row = Place(panel, "SpellRow", {3.0f * kSkillSlot + 40.0f, kSkillSlot}, {0.0f, -40.0f});
    auto* line = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    line->SetSpacing(20.0f);
    line->SetChildAlignment(TextAnchor::MiddleCenter);
    // The same index is used for the results slot and for CombatUI's spell button, so slot i shows
    // the spell of button i. The overlay must therefore have at least kSkillSlots buttons.
    for (int i = 0; i < EndBattleWindow::kSkillSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        RectTransform* frame =
            CreateUiObject(row->gameObject(), "Spell" + std::to_string(i + 1), {kSkillSlot, kSkillSlot});
        Picture(*frame, Gui("spell_slot"));
        // The round icon fills the slot's ring.
        RectTransform* icon = CreateUiObject(frame->gameObject(), "Icon", {66.0f, 66.0f});
        end.endSkillMass[slot] = Picture(*icon, nullptr);
        end.endSkillObj[slot] = &frame->gameObject();
        // Hidden slots take no room in the layout, so the visible ones stay centred: two of them
        // span 76 + 20 + 76 = 172 units around the middle.
        frame->gameObject().SetActive(false);
        // An empty reference leaves the slot's skillButtons entry as it was. The button object may
        // itself be hidden at this point, since the overlay hides each one until its spell is
        // learned.
        if (const GameObject* button = ui.skillButtonList[slot].Get())
            end.skillButtons[slot] = button->GetComponent<SkillButton>();
    }
}

// The two modes' blocks share one place; the end of the battle shows one.
void BuildModeInfo(GameObject& panel, EndBattleWindow& end) {
    // Both blocks are at y = -140 and start hidden, so exactly one should be shown at a time or
    // their texts overlap.
    RectTransform* deadly = Place(panel, "DeadlyBattle", {kRowWidth, 100.0f}, {0.0f, -140.0f});
    GameObject& endless = deadly->gameObject();
    Words(endless, "Mode", {kRowWidth, 30.0f}, {0.0f, 28.0f}, 24, kGold, "UI", "ModeDeadlyBattle");
    Words(endless, "Info", {kRowWidth, 26.0f}, {0.0f, 0.0f}, 19, kFaint, "Battle", "DeadlyBattleInfo");
    RectTransform* time = Place(endless, "Time", {kRowWidth, kRowHeight}, {0.0f, -32.0f});
    end.playTimer = ResultRow(time->gameObject(), "TimeRow", "Battle", "BattleTime", 28);
    endless.SetActive(false);
    end.deadlyBattle = &endless;

    RectTransform* royale = Place(panel, "BattleRoyaleInfo", {kRowWidth, 100.0f}, {0.0f, -140.0f});
    GameObject& lastStanding = royale->gameObject();
    Words(lastStanding, "Mode", {kRowWidth, 30.0f}, {0.0f, 28.0f}, 24, kGold, "UI", "ModeBattleRoyale");
    Words(lastStanding, "Info", {kRowWidth, 60.0f}, {0.0f, -18.0f}, 21, kFaint, "Battle", "BattleRoyaleInfo");
    lastStanding.SetActive(false);
    end.battleRoyaleInfo = &lastStanding;
}

void BuildWayOut(GameObject& panel, EndBattleWindow& end) {
    // One height for the three buttons. Their centres are 245 apart and each is 220 wide, which
    // leaves gaps of 25.
    constexpr float y = -258.0f;
    PressButton(panel, "ExitToMenu", {-245.0f, y}, "button", "ExitToMenu")
        ->onClick.Bind(&end, &EndBattleWindow::ExitBattle);
    PressButton(panel, "PlayAgain", {0.0f, y}, "button_green", "PlayAgain")
        ->onClick.Bind(&end, &EndBattleWindow::RestartBattle);

    Button* x2 = PressButton(panel, "X2Button", {245.0f, y}, "button", "DoubleReward");
    GameObject& offer = x2->gameObject();
    // Relies on PressButton naming its caption "Label"; the result of Find is used at once, so
    // renaming the caption there breaks this line.
    RectTransform* label = offer.transform().Find("Label")->gameObject().GetComponent<RectTransform>();
    // Raises the caption by 10 units to make room for the hint, which spans -33 to -11 and so
    // stays inside the face's half height of 37.
    label->SetAnchoredPosition({0.0f, 10.0f});
    Words(offer, "Hint", {kButtonSize.x, 22.0f}, {0.0f, -22.0f}, 16, kOnButton, "Battle", "DoubleRewardHint");
    x2->onClick.Bind(&end, &EndBattleWindow::AdsBonus);
    // EndBattleWindow gets the whole button object, so hiding the offer takes its caption and hint
    // along.
    end.x2Button = &offer;
}

GameObject* BuildEndWindow(GameObject& root, CombatUI& ui) {
    GameObject* window = nullptr;
    GameObject& panel = Window(root, "WinWindow", {780.0f, 650.0f}, window);
    // The component sits on the overlay's root rather than on the window, so hiding the window
    // does not deactivate it. BuildBattleWindows also fetches it from the root.
    auto* end = root.AddComponent<EndBattleWindow>();
    BuildResults(panel, *end);
    BuildLearnedSpells(panel, *end, ui);
    BuildModeInfo(panel, *end);
    BuildWayOut(panel, *end);
    ui.winWindow = window;
    return window;
}

GameObject* BuildRevivalWindow(GameObject& root, CombatUI& ui) {
    GameObject* window = nullptr;
    GameObject& panel = Window(root, "ResurrectionWindow", {620.0f, 360.0f}, window);
    Words(panel, "Title", {560.0f, 56.0f}, {0.0f, 112.0f}, 44, kBlood, "Battle", "RevivalTitle");
    Words(panel, "Offer", {540.0f, 80.0f}, {0.0f, 30.0f}, 26, kInk, "Battle", "RevivalOffer");
    // Here the component is on the window itself and so is active only while the window is shown,
    // unlike EndBattleWindow and ExitBattleControl.
    auto* offer = window->AddComponent<ResurrectionButton>();
    PressButton(panel, "Accept", {-135.0f, -100.0f}, "button_green", "RevivalAccept")
        ->onClick.Bind(offer, &ResurrectionButton::PlayerResurrection);
    PressButton(panel, "Decline", {135.0f, -100.0f}, "button", "RevivalDecline")
        ->onClick.Bind(offer, &ResurrectionButton::DeclineResurrection);
    ui.resurrectionWindow = window;
    return window;
}

// Takes the control from outside because it lives on the root and exists before its window does;
// the two buttons only call into it.
GameObject* BuildExitWindow(GameObject& root, CombatUI& ui, ExitBattleControl& control) {
    GameObject* window = nullptr;
    GameObject& panel = Window(root, "ExitBattleWindow", {620.0f, 330.0f}, window);
    Words(panel, "Title", {560.0f, 56.0f}, {0.0f, 96.0f}, 40, kGold, "Battle", "ExitBattleTitle");
    Words(panel, "Hint", {540.0f, 60.0f}, {0.0f, 24.0f}, 22, kInk, "Battle", "ExitBattleHint");
    PressButton(panel, "Leave", {-135.0f, -90.0f}, "button", "ExitBattleLeave")
        ->onClick.Bind(&control, &ExitBattleControl::LeaveBattle);
    PressButton(panel, "Stay", {135.0f, -90.0f}, "button_green", "ExitBattleStay")
        ->onClick.Bind(&control, &ExitBattleControl::StayInBattle);
    ui.exitBattleWindow = window;
    return window;
}

// The run's advertising serves this battle: leaving counts toward the ad
// break, x2 asks for the bonus video, and the two rewards a finished video
// grants belong to this scene's window and player.
void BindAdvertising(ADS& ads, EndBattleWindow& end, CharacterStats& player, ExitBattleControl& control) {
    // ADS serves the whole run while the window belongs to one scene, so the links differ by
    // direction: the window calls ADS directly, but ADS reaches the window through a Ref that is
    // checked at the moment of the grant. A video finishing after the scene has gone then grants
    // nothing.
    end.onLeaving.Bind(&ads, &ADS::UpdateNumberFightsBeforeAdvertising);
    end.onAdsBonus.Bind(&ads, &ADS::VideoEndBattleBonus);
    ads.endBattleBonusReward.owner = &end;
    ads.endBattleBonusReward.grant = [window = Ref<EndBattleWindow>(&end)] {
        if (EndBattleWindow* shown = window.Get()) shown->GrantDoubledReward();
    };
    // Assigning replaces the reward left by an earlier battle, so a revival goes to the current
    // player.
    ads.resurrectionReward = ADS::ReviveFighter(player);
    // Only the house service can say whether its card covers the screen. With another service the
    // cast gives null and escapeTaken stays unset.
    if (auto* house = dynamic_cast<HouseAdService*>(ads.service())) {
        // Reports whether the card covered the screen this frame, so one Escape press need not act
        // on both the card and the exit window. If the service has been destroyed, the answer is
        // false.
        control.escapeTaken = [card = Ref<HouseAdService>(house)] {
            const HouseAdService* service = card.Get();
            return service && service->coveredScreenThisFrame();
        };
    }
}

}  // namespace

// The order matters. The exit control is made first because its window's buttons bind to it, and
// the end window is built before its component is looked up on the root. Advertising comes last
// since it needs both components. Without an ADS instance the windows are still built, and only
// the advertising callbacks stay unbound.
BattleWindows BuildBattleWindows(CombatUI& ui, CharacterStats& player) {
    GameObject& root = ui.gameObject();
    BattleWindows built;
    built.exitControl = root.AddComponent<ExitBattleControl>();
    built.winWindow = BuildEndWindow(root, ui);
    built.endBattle = root.GetComponent<EndBattleWindow>();
    built.resurrectionWindow = BuildRevivalWindow(root, ui);
    built.exitBattleWindow = BuildExitWindow(root, ui, *built.exitControl);
    if (ADS* ads = ADS::instance()) BindAdvertising(*ads, *built.endBattle, player, *built.exitControl);
    return built;
}

}  // namespace qm
