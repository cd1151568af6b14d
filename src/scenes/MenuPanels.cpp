// The menu scene's windows and panels besides the main menu and the equipment window.
#include <string>

#include "localization/Localization.h"
#include "menu/Bank.h"
#include "menu/LvLUpWindow.h"
#include "menu/MenuSettings.h"
#include "menu/ModeSelection.h"
#include "menu/RatingWindow.h"
#include "menu/StartingSceneSoundManager.h"
#include "menu/StartingSceneUI.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiObjects.h"
#include "profile/PlayerProfile.h"
#include "scenes/MenuSceneParts.h"

namespace qm {
namespace {

// A window in the middle of the screen, one of the four exclusive ones.
RectTransform* CentredWindow(MenuSceneParts& parts, const char* name, Vector2 size) {
    // The full-screen object made here is the window, while the return value is the panel inside
    // it. Callers therefore reach the window through the panel's parent, and that parent is what
    // they store in the screen's fields, so showing or hiding it takes the dimmed backdrop along.
    RectTransform* window = CreateUiObject(*parts.root, name, {1280.0f, 720.0f});
    window->StretchToParent();
    Image* dim = MenuWidgets::AddImage(*window, "white", true);
    dim->SetColor(Color::FromBytes(8, 12, 20, 190));
    // The window is switched off before its panel exists, so whatever a caller adds afterwards is
    // built under an inactive object. The modals further down do it the other way round and are
    // switched off as the last step of their builders.
    window->gameObject().SetActive(false);
    // The panel sits 30 units below the centre to clear the header. At the 720-unit reference
    // height the header's lower edge is 276 above the centre, and a 440-unit panel reaches up to
    // 220 - 30 = 190.
    return MenuWidgets::AddPanel(window->gameObject(), "Panel", size, {0.5f, 0.5f}, {0.0f, -30.0f});
}

// The back button of an exclusive window: to the main menu.
void AddBackToMenu(MenuSceneParts& parts, GameObject& panel, Vector2 at) {
    // The anchor is the middle of the panel's bottom edge, so the y of `at` counts upwards from
    // there. The navigation scope goes on the panel's parent, the window itself, with this one
    // button as both its first focus and its cancel button.
    Button* back = parts.ui.AddButton(panel, "BackButton", {170.0f, 52.0f}, {0.5f, 0.0f}, at, "panel_dark",
                                      "UI", "Back", 24);
    // The target window is chosen by a string that is stored with the binding, so a misspelt name
    // still compiles. The main menu's entries call the same method with "Equipment", "Quests" and
    // "Rating".
    back->onClick.Bind(parts.screen, &StartingSceneUI::OpenWindow, std::string("MainMenu"));
    // Escape presses it too.
    MenuWidgets::AddScope(panel.transform().parent()->gameObject(), back, back);
}

// Just fixed, localized text and a way back. No component is attached, so this window has nothing
// to refresh when it opens.
void BuildQuests(MenuSceneParts& parts) {
    RectTransform* panel = CentredWindow(parts, "QuestsWindow", {560.0f, 300.0f});
    parts.screen->questsWindow = &panel->transform().parent()->gameObject();
    GameObject& box = panel->gameObject();
    MenuWidgets::AddText(box, "Title", {500.0f, 50.0f}, {0.0f, 105.0f}, 32, "Menu", "QuestsTitle");
    MenuWidgets::AddText(box, "Body", {500.0f, 80.0f}, {0.0f, 20.0f}, 24, "Menu", "QuestsComingSoon",
                         TextAnchor::MiddleCenter, MenuWidgets::kMuted);
    AddBackToMenu(parts, box, {0.0f, 50.0f});
}

// Builds one column per battle mode and hands its labels to RatingWindow. Each column gets two
// alternative contents in the same area, the group of figures and a "no battles" text. Both are
// left active here and their objects stored, so RatingWindow can switch between them.
void BuildRating(MenuSceneParts& parts) {
    RectTransform* panel = CentredWindow(parts, "RatingWindow", {780.0f, 440.0f});
    GameObject& window = panel->transform().parent()->gameObject();
    parts.screen->ratingWindow = &window;
    GameObject& box = panel->gameObject();
    // Added before the loop because the loop takes its length from `modes` and writes the label
    // references straight into it.
    auto* rating = box.AddComponent<RatingWindow>();
    MenuWidgets::AddText(box, "Title", {700.0f, 50.0f}, {0.0f, 180.0f}, 32, "Menu", "RatingTitle");
    const char* modeKeys[] = {"ModeDeadlyBattle", "ModeBattleRoyale"};
    const char* rowKeys[] = {"RatingBattles", "RatingLongestBattle", "RatingMostKills", "RatingHighestLevel"};
    // The length comes from RatingWindow, while the keys come from the local array of two. Giving
    // RatingWindow another mode also needs another key and another x position here, otherwise the
    // index runs past modeKeys.
    for (std::size_t m = 0; m < rating->modes.size(); ++m) {
        // With columns 350 wide, centres at -190 and 190 cover -365 to -15 and 15 to 365. That
        // leaves a 30-unit gap between them and fits the 780-unit panel, which ends at 390 on
        // either side.
        const float x = m == 0 ? -190.0f : 190.0f;
        RectTransform* column =
            MenuWidgets::AddPanel(box, std::string("Column") + modeKeys[m], {350.0f, 250.0f}, {0.5f, 0.5f},
                                  {x, 10.0f}, "panel_dark");
        GameObject& col = column->gameObject();
        MenuWidgets::AddText(col, "Mode", {330.0f, 40.0f}, {0.0f, 100.0f}, 24, "UI", modeKeys[m],
                             TextAnchor::MiddleCenter, MenuWidgets::kAccent);
        // The captions and figures share this parent so that one object stands for all of them,
        // while the mode's name stays outside on the column and remains visible without them.
        RectTransform* records = CreateUiObject(col, "Records", {350.0f, 200.0f});
        records->SetAnchoredPosition({0.0f, -20.0f});
        RatingWindow::ModeColumn& shown = rating->modes[m];
        // Paired with rowKeys by index, so both lists must keep the same order or a figure appears
        // beside the wrong caption. The pointers lead to the fields of this column inside
        // RatingWindow, which the loop below fills.
        Ref<Text>* values[] = {&shown.battles, &shown.longestBattle, &shown.mostKills, &shown.highestLevel};
        // Four rows at a step of 42 land at 60, 18, -24 and -66.
        float y = 60.0f;
        for (std::size_t r = 0; r < std::size(rowKeys); ++r) {
            MenuWidgets::AddText(records->gameObject(), std::string("Label") + rowKeys[r], {220.0f, 36.0f},
                                 {-45.0f, y}, 19, "Menu", rowKeys[r], TextAnchor::MiddleLeft,
                                 MenuWidgets::kMuted);
            *values[r] = MenuWidgets::AddLabel(records->gameObject(), std::string("Value") + rowKeys[r],
                                               {100.0f, 36.0f}, {110.0f, y}, 22, TextAnchor::MiddleRight);
            y -= 42.0f;
        }
        shown.records = &records->gameObject();
        // Placed over the records' area rather than below it, as it is the column's other content.
        Text* none = MenuWidgets::AddText(col, "NoBattles", {320.0f, 80.0f}, {0.0f, -10.0f}, 20, "Menu",
                                          "RatingNoBattles", TextAnchor::MiddleCenter, MenuWidgets::kMuted);
        shown.empty = &none->gameObject();
    }
    AddBackToMenu(parts, box, {0.0f, 45.0f});
}

// A modal's close button, top right.
Button* AddClose(MenuSceneParts& parts, GameObject& panel) {
    // Both text arguments are null, so the button shows just its icon. It is returned unbound
    // because each modal is closed by a different method of the screen, and the caller must bind
    // it.
    return parts.ui.AddButton(panel, "CloseButton", {46.0f, 46.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f}, "close",
                              nullptr, nullptr);
}

// The rows are built from two lists walked with one index, the amounts in Bank::kOffers and the
// handlers in `offers`. As with the other modals, the screen stores the panel's parent, not the
// panel.
void BuildBank(MenuSceneParts& parts) {
    RectTransform* panel = MenuWidgets::AddModal(*parts.root, "BankWindow", {640.0f, 460.0f});
    GameObject& modal = panel->transform().parent()->gameObject();
    parts.screen->bankWindow = &modal;
    GameObject& box = panel->gameObject();
    auto* bank = box.AddComponent<Bank>();
    MenuWidgets::AddText(box, "Title", {560.0f, 50.0f}, {0.0f, 185.0f}, 32, "Menu", "BankTitle");
    MenuWidgets::AddText(box, "Hint", {560.0f, 34.0f}, {0.0f, 145.0f}, 20, "Menu", "BankHint",
                         TextAnchor::MiddleCenter, MenuWidgets::kMuted);
    // Kept from the first pass of the loop so that keyboard focus can start on the top offer once
    // all rows exist.
    Button* firstExchange = nullptr;
    // The position in this list ties a handler to the amounts shown: row 1 prints kOffers[1] and
    // calls AddCoinsPricePoint_1. Reordering one list without the other makes a button exchange
    // something else than its row says, and kOffers needs at least as many entries as there are
    // handlers.
    void (Bank::*offers[])() = {&Bank::AddCoinsPricePoint_0, &Bank::AddCoinsPricePoint_1,
                                &Bank::AddCoinsPricePoint_2};
    // Rows 84 high at a step of 96 leave gaps of 12. Their centres are 70, -26 and -122, so the
    // last one ends at -164, inside the panel's lower edge at -230.
    float y = 70.0f;
    for (std::size_t i = 0; i < std::size(offers); ++i) {
        RectTransform* row = MenuWidgets::AddPanel(box, "Offer" + std::to_string(i), {560.0f, 84.0f},
                                                   {0.5f, 0.5f}, {0.0f, y}, "panel_dark");
        GameObject& line = row->gameObject();
        RectTransform* gem = MenuWidgets::Place(line, "Diamond", {40.0f, 40.0f}, {0.0f, 0.5f}, {40.0f, 0.0f});
        MenuWidgets::AddImage(*gem, "diamond", false, true);
        // The amounts are written once as plain digits and take no localization key, so a change
        // of language does not concern them.
        MenuWidgets::AddLabel(line, "Diamonds", {90.0f, 40.0f}, {-170.0f, 0.0f}, 26, TextAnchor::MiddleLeft,
                              Color::FromBytes(160, 230, 255))
            ->SetText(std::to_string(Bank::kOffers[i].diamonds));
        RectTransform* coin = MenuWidgets::Place(line, "Coin", {40.0f, 40.0f}, {0.5f, 0.5f}, {-45.0f, 0.0f});
        MenuWidgets::AddImage(*coin, "coin", false, true);
        MenuWidgets::AddLabel(line, "Coins", {110.0f, 40.0f}, {35.0f, 0.0f}, 26, TextAnchor::MiddleLeft,
                              MenuWidgets::kAccent)
            ->SetText(std::to_string(Bank::kOffers[i].coins));
        Button* exchange = parts.ui.AddButton(line, "ExchangeButton", {170.0f, 56.0f}, {1.0f, 0.5f},
                                              {-100.0f, 0.0f}, "button_green", "Menu", "Exchange", 22);
        exchange->onClick.Bind(bank, offers[i]);
        if (i == 0) firstExchange = exchange;
        y -= 96.0f;
    }
    Button* close = AddClose(parts, box);
    // Opening and closing go through the same method. The header's and the main menu's bank
    // buttons bind it with true, this one with false.
    close->onClick.Bind(parts.screen, &StartingSceneUI::OpenBank, false);
    // Focus starts on the first offer and Escape presses the close button, so both paths out of
    // the modal run the same code.
    MenuWidgets::AddScope(modal, firstExchange, close);
    modal.SetActive(false);
}

// Two cards in a toggle group choose the mode and a button starts the battle. The start button
// passes no mode along, so the choice travels through ModeSelection, whose handlers the cards
// call.
void BuildModeSelection(MenuSceneParts& parts) {
    RectTransform* panel = MenuWidgets::AddModal(*parts.root, "ModeSelectionScreen", {780.0f, 460.0f});
    GameObject& modal = panel->transform().parent()->gameObject();
    parts.screen->modeSelectionScreen = &modal;
    GameObject& box = panel->gameObject();
    auto* selection = box.AddComponent<ModeSelection>();
    auto* group = box.AddComponent<ToggleGroup>();
    MenuWidgets::AddText(box, "Title", {600.0f, 50.0f}, {0.0f, 190.0f}, 32, "Menu", "ModeSelectionTitle");
    struct Mode {
        const char* name;
        const char* info;
        BattleSceneManager::TypeBattle value;
        float x;
    };
    const Mode modes[] = {
        {"ModeDeadlyBattle", "ModeDeadlyBattleInfo", BattleSceneManager::deadlyBattle, -185.0f},
        {"ModeBattleRoyale", "ModeBattleRoyaleInfo", BattleSceneManager::battleRoyale, 185.0f}};
    // Read once while building. It decides which card starts switched on, so the cards agree with
    // the mode already held by ModeSelection.
    const BattleSceneManager::TypeBattle chosen = ModeSelection::ChosenMode();
    for (const Mode& mode : modes) {
        // The toggle gets no caption of its own because a card carries two texts, a name and a
        // longer description, which are added as its children below.
        Toggle* card =
            parts.ui.AddTabToggle(box, mode.name, {340.0f, 240.0f}, {mode.x, 25.0f}, "UI", nullptr);
        MenuWidgets::AddText(card->gameObject(), "Name", {300.0f, 44.0f}, {0.0f, 80.0f}, 28, "UI", mode.name);
        MenuWidgets::AddText(card->gameObject(), "Info", {300.0f, 140.0f}, {0.0f, -25.0f}, 19, "Menu",
                             mode.info);
        // The state is set silently, before the group and the handler are attached. Building the
        // cards therefore doesn't report a choice, and the group receives cards that already have
        // their state.
        card->SetIsOnWithoutNotify(mode.value == chosen);
        card->SetGroup(group);
        // The other branch takes whatever is not deadlyBattle. A third mode in the table would
        // need a branch of its own, or it would call the battle royale handler and overwrite that
        // toggle's reference.
        if (mode.value == BattleSceneManager::deadlyBattle) {
            card->onValueChanged.Bind(selection, &ModeSelection::OnDeadlyBattleToggled);
            selection->toggleDeadlyBattle = card;
        } else {
            card->onValueChanged.Bind(selection, &ModeSelection::OnBattleRoyaleToggled);
            selection->toggleBattleRoyale = card;
        }
    }
    Button* play = parts.ui.AddButton(box, "PlayButton", {260.0f, 66.0f}, {0.5f, 0.0f}, {0.0f, 55.0f},
                                      "button_green", "Menu", "Play", 30);
    play->onClick.Bind(parts.screen, &StartingSceneUI::ToBattle);
    Button* close = AddClose(parts, box);
    close->onClick.Bind(parts.screen, &StartingSceneUI::OpenModeSelectionScreen, false);
    // Focus starts on the play button, so confirming at once starts a battle in the mode that is
    // already chosen.
    MenuWidgets::AddScope(modal, play, close);
    modal.SetActive(false);
}

// Rename field, language, the two volumes, the privacy policy.
// The rename field with its caret, its save button and the rule under it.
void BuildRename(MenuSceneParts& parts, GameObject& box) {
    // A name can be submitted in two ways, by finishing the edit, which calls ChangeNameTo, or
    // with the save button, which calls ChangeName. The field is assembled by hand from a
    // background, the typed text, a placeholder and a caret, which are then wired to the
    // InputField.
    StartingSceneUI* screen = parts.screen;
    MenuWidgets::AddText(box, "NameCaption", {220.0f, 40.0f}, {-195.0f, 180.0f}, 21, "Menu", "ChangeName",
                         TextAnchor::MiddleLeft, MenuWidgets::kMuted);
    RectTransform* fieldRect =
        MenuWidgets::Place(box, "NameInput", {250.0f, 52.0f}, {0.5f, 0.5f}, {25.0f, 180.0f});
    Image* fieldBack = MenuWidgets::AddImage(*fieldRect, "panel_dark", true);
    Text* typed = MenuWidgets::AddLabel(fieldRect->gameObject(), "Text", {228.0f, 44.0f}, {}, 22,
                                        TextAnchor::MiddleLeft);
    Text* placeholder =
        MenuWidgets::AddText(fieldRect->gameObject(), "Placeholder", {228.0f, 44.0f}, {}, 22, "Menu",
                             "NamePlaceholder", TextAnchor::MiddleLeft, MenuWidgets::kMuted);
    auto* field = fieldRect->gameObject().AddComponent<InputField>();
    field->SetTargetGraphic(fieldBack);
    field->SetTextComponent(typed);
    field->SetPlaceholder(placeholder);
    // The caret is a child of the typed text, so its position is measured in that text's space.
    // The pivot on its left edge makes its x the place where the 2-unit bar begins.
    RectTransform* caret = CreateUiObject(typed->gameObject(), "Caret", {2.0f, 28.0f});
    caret->SetPivot({0.0f, 0.5f});
    MenuWidgets::AddImage(*caret, "white")->SetColor(MenuWidgets::kAccent);
    field->SetCaret(caret);
    // The limit comes from the profile's own constant, so the field and the profile cannot drift
    // apart when it changes.
    field->SetCharacterLimit(PlayerProfile::kNameCharacterLimit);
    field->onEndEdit.Bind(screen, &StartingSceneUI::ChangeNameTo);
    screen->nameInput = field;
    Button* save = parts.ui.AddButton(box, "SaveNameButton", {140.0f, 52.0f}, {0.5f, 0.5f}, {230.0f, 180.0f},
                                      "button", "UI", "Save", 20);
    // The binding holds the text component rather than a string, so ChangeName can read what
    // stands in the field when the button is pressed, not what stood there at build time.
    save->onClick.Bind(screen, &StartingSceneUI::ChangeName, typed);
    MenuWidgets::AddText(box, "NameHint", {560.0f, 26.0f}, {0.0f, 140.0f}, 16, "Menu", "NameHint",
                         TextAnchor::MiddleCenter, MenuWidgets::kMuted);
}

// The two language toggles, the profile's language on.
void BuildLanguages(MenuSceneParts& parts, GameObject& box) {
    // Needs parts.localization, which the first build step sets, because the toggles are bound
    // straight to it and not to the screen.
    StartingSceneUI* screen = parts.screen;
    MenuWidgets::AddText(box, "LanguageCaption", {220.0f, 40.0f}, {-195.0f, 80.0f}, 21, "Menu", "Language",
                         TextAnchor::MiddleLeft, MenuWidgets::kMuted);
    auto* languages =
        CreateUiObject(box, "Languages", {330.0f, 52.0f})->gameObject().AddComponent<ToggleGroup>();
    languages->GetComponent<RectTransform>()->SetAnchoredPosition({110.0f, 80.0f});
    // The toggles start as the profile's language, so the group's own start switches nothing.
    const PlayerProfile* profile = FindObjectOfType<PlayerProfile>();
    // Each row carries a pointer to the screen's field for its toggle, so one loop can create,
    // bind and store both without a branch per language.
    struct Language {
        const char* code;
        const char* key;
        Ref<Toggle>* field;
        float x;
    };
    const Language shown[] = {{"RU", "LanguageRU", &screen->ToggleLanguageRU, -82.0f},
                              {"EN", "LanguageEN", &screen->ToggleLanguageEN, 82.0f}};
    for (const Language& language : shown) {
        Toggle* toggle =
            parts.ui.AddTabToggle(languages->gameObject(), std::string("ToggleLanguage") + language.code,
                                  {156.0f, 50.0f}, {language.x, 0.0f}, "Menu", language.key);
        // With a profile in "EN" this gives false for RU and true for EN. Without a profile, or
        // with a language outside the table, both toggles start off.
        toggle->SetIsOnWithoutNotify(profile && profile->language == language.code);
        toggle->SetGroup(languages);
        // The handler is bound last, after the silent state and the group, so setting up the
        // toggles doesn't call it. The code is turned into a string that the binding carries as
        // its argument.
        toggle->onValueChanged.Bind(parts.localization, &Localization::ChangeOfLocalization,
                                    std::string(language.code));
        *language.field = toggle;
    }
}

// Both sliders come from one table. A row holds the handler and the address of the sound manager's
// field, so each slider ends up with the component that answers to it.
void BuildVolumes(MenuSceneParts& parts, GameObject& box) {
    StartingSceneSoundManager* sounds = parts.sounds;
    struct Volume {
        const char* name;
        const char* key;
        float y;
        void (StartingSceneSoundManager::*handler)(Slider*);
        Ref<Slider>* field;
    };
    const Volume volumes[] = {{"MusicSlider", "MusicVolume", 0.0f,
                               &StartingSceneSoundManager::ChangeMusicVolume, &sounds->sliderMusic},
                              {"EffectsSlider", "EffectsVolume", -70.0f,
                               &StartingSceneSoundManager::ChangeEffectsVolume, &sounds->sliderEffects}};
    for (const Volume& volume : volumes) {
        MenuWidgets::AddText(box, std::string(volume.name) + "Caption", {220.0f, 40.0f}, {-195.0f, volume.y},
                             21, "Menu", volume.key, TextAnchor::MiddleLeft, MenuWidgets::kMuted);
        Slider* slider = MenuWidgets::AddSlider(box, volume.name, {330.0f, 40.0f}, {110.0f, volume.y});
        // A starting position, set silently so that building the slider doesn't pass full volume
        // to the handler as if the player had chosen it.
        slider->SetValueWithoutNotify(1.0f);
        // The slider itself is the bound argument, so the handler can read the current value from
        // it.
        slider->onValueChanged.Bind(sounds, volume.handler, slider);
        *volume.field = slider;
    }
}

// The three helpers fill the same panel from top to bottom. BuildVolumes has to run before the
// scope is added at the end, because the scope takes its first focus from the music slider stored
// there.
void BuildOptions(MenuSceneParts& parts) {
    RectTransform* panel = MenuWidgets::AddModal(*parts.root, "Options", {660.0f, 580.0f});
    GameObject& modal = panel->transform().parent()->gameObject();
    StartingSceneUI* screen = parts.screen;
    screen->options = &modal;
    GameObject& box = panel->gameObject();
    MenuWidgets::AddText(box, "Title", {560.0f, 50.0f}, {0.0f, 245.0f}, 32, "Menu", "Options");
    BuildRename(parts, box);
    BuildLanguages(parts, box);
    BuildVolumes(parts, box);

    const PlayerProfile* profile = FindObjectOfType<PlayerProfile>();
    Button* policy = parts.ui.AddButton(box, "PrivacyPolicyButton", {420.0f, 52.0f}, {0.5f, 0.0f},
                                        {0.0f, 110.0f}, "panel_dark", "Menu", "PrivacyPolicy", 21);
    policy->onClick.Bind(screen, &StartingSceneUI::PrivacyPolicy);
    // Worked out once during the build and kept on the screen for the policy button. Without a
    // profile the English address is used.
    screen->privacyPolicyAddress = MenuSettings::PrivacyPolicyAddress(profile ? profile->language : "EN");
    Button* close = parts.ui.AddButton(box, "CloseOptionsButton", {200.0f, 52.0f}, {0.5f, 0.0f},
                                       {0.0f, 45.0f}, "button", "UI", "Close", 24);
    // Closing is offered twice, here and in the corner, with the same call. This lower button is
    // the one given to the scope for Escape.
    close->onClick.Bind(screen, &StartingSceneUI::OptionsActiv, false);
    AddClose(parts, box)->onClick.Bind(screen, &StartingSceneUI::OptionsActiv, false);
    MenuWidgets::AddScope(modal, parts.sounds->sliderMusic.Get(), close);
    modal.SetActive(false);
}

// "No" is both the first focus and the cancel button, so a hasty confirm or Escape keeps the game
// running. Since Escape on the main menu opens this window, pressing it twice ends up back where
// it began.
void BuildQuit(MenuSceneParts& parts) {
    RectTransform* panel = MenuWidgets::AddModal(*parts.root, "QuitWindow", {500.0f, 250.0f});
    GameObject& modal = panel->transform().parent()->gameObject();
    parts.screen->quitWindow = &modal;
    GameObject& box = panel->gameObject();
    MenuWidgets::AddText(box, "Question", {440.0f, 60.0f}, {0.0f, 50.0f}, 30, "Menu", "QuitQuestion");
    Button* yes = parts.ui.AddButton(box, "YesButton", {170.0f, 58.0f}, {0.5f, 0.0f}, {-100.0f, 60.0f},
                                     "button", "UI", "Yes", 26);
    yes->onClick.Bind(parts.screen, &StartingSceneUI::QuittingTheGame);
    Button* no = parts.ui.AddButton(box, "NoButton", {170.0f, 58.0f}, {0.5f, 0.0f}, {100.0f, 60.0f},
                                    "button_green", "UI", "No", 26);
    no->onClick.Bind(parts.screen, &StartingSceneUI::OpenQuitWindow, false);
    MenuWidgets::AddScope(modal, no, no);
    modal.SetActive(false);
}

}  // namespace

// Expects root, screen, localization and the sound manager in `parts` to be set already, as the
// builders use them without a check.
void BuildMenuPanels(MenuSceneParts& parts) {
    BuildQuests(parts);
    BuildRating(parts);
    BuildBank(parts);
    BuildModeSelection(parts);
    BuildOptions(parts);
    BuildQuit(parts);
}

// Unlike the bank or the rating, the component goes on the modal itself and not on the inner
// panel, and the screen keeps the component instead of the object. The announcement starts without
// text, because its wording depends on the level reached.
void BuildLevelUpWindow(MenuSceneParts& parts) {
    RectTransform* panel = MenuWidgets::AddModal(*parts.root, "LvLUpWindow", {640.0f, 400.0f});
    GameObject& modal = panel->transform().parent()->gameObject();
    GameObject& box = panel->gameObject();
    auto* window = modal.AddComponent<LvLUpWindow>();
    parts.screen->playerLvlUp = window;
    window->textLvL = MenuWidgets::AddLabel(box, "Announcement", {580.0f, 90.0f}, {0.0f, 130.0f}, 30);
    MenuWidgets::AddText(box, "NewItems", {560.0f, 34.0f}, {0.0f, 65.0f}, 21, "UI", "NewItemsUnlocked",
                         TextAnchor::MiddleCenter, MenuWidgets::kMuted);
    // Four slots: the most pieces one rank unlocks is one per part. They
    // stand side by side from the middle, however many a rank opens.
    RectTransform* row =
        MenuWidgets::Place(box, "NewItemSlots", {4.0f * 116.0f, 104.0f}, {0.5f, 0.5f}, {0.0f, -25.0f});
    // The group places the slots, so none gets a position of its own. Four slots take 4 * 104 + 3
    // * 12 = 452 of the row's 464 units, and two take 220, centred from -110 to 110.
    auto* line = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    line->SetSpacing(12.0f);
    line->SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < 4; ++i) {
        RectTransform* slot =
            CreateUiObject(row->gameObject(), "NewItem" + std::to_string(i + 1), {104.0f, 104.0f});
        MenuWidgets::AddImage(*slot, "panel_dark");
        RectTransform* iconRect = CreateUiObject(slot->gameObject(), "Icon", {72.0f, 72.0f});
        auto* icon = iconRect->gameObject().AddComponent<Image>();
        icon->SetRaycastTarget(false);
        // The two lists grow together, so one index means a slot in the first and the icon inside
        // it in the second. Adding to one alone would put icons in the wrong slots.
        window->newItemMass.emplace_back(&slot->gameObject());
        window->imagesNewItemMass.emplace_back(icon);
    }
    Button* next = parts.ui.AddButton(box, "ContinueButton", {240.0f, 62.0f}, {0.5f, 0.0f}, {0.0f, 55.0f},
                                      "button_green", "UI", "Continue", 28);
    next->onClick.Bind(parts.screen, &StartingSceneUI::PlayerLvlUpActiv, false);
    // The window has a single way out, so the same button takes the first focus and Escape.
    MenuWidgets::AddScope(modal, next, next);
    modal.SetActive(false);
}

}  // namespace qm
