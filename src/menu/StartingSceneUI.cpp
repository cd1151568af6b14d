/*
 * Drives the menu screen: it copies profile values into labels, switches windows, changes the
 * player's name and moves the camera. The Update methods read PlayerProfile anew and keep no copy,
 * so a changed value appears only when the matching method runs; ScreenStart runs them all.
 * OpenWindow hides the four main windows before showing one, while the bank, options, mode
 * selection and quit windows are switched independently. Closing the level-up window calls back
 * into the profile, and camera moves run as coroutines across frames.
 */
#include "menu/StartingSceneUI.h"

#include "framework/SceneFlow.h"
#include "localization/TextFormat.h"
#include "menu/EquipmentWindow.h"
#include "menu/LvLUpWindow.h"
#include "menu/MenuSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/system/System.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Utf8.h"
#include "profile/PlayerProfile.h"

namespace qm {
namespace {

void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* live = label.Get()) live->SetText(std::move(text));
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) live->SetActive(shown);
}

// Covers the space, tab and Unicode space characters, and also the invisible U+200B and U+FEFF, so
// that a name made only of these can be told from a visible one.
bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

// The stats must be summed in the profile before this call, since UpdateAllParam only displays
// them.
void StartingSceneUI::ScreenStart() {
    UpdateAccountLevel();
    UpdateExpAccountLevel();
    UpdateCoins();
    UpdateDiamonds();
    UpdateAllParam();
    UpdateName();
    ToggleLanguage();
}

void StartingSceneUI::UpdateName() {
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        SetLabel(textName, profile->name);
        // Set without notifying, so putting the name into the field is not taken for an edit by
        // the player.
        if (InputField* field = nameInput.Get()) field->SetTextWithoutNotify(profile->name);
    }
}

void StartingSceneUI::UpdateCoins() {
    if (const PlayerProfile* profile = PlayerProfile::instance())
        SetLabel(coinsCount, std::to_string(profile->coins));
}

void StartingSceneUI::UpdateDiamonds() {
    if (const PlayerProfile* profile = PlayerProfile::instance())
        SetLabel(diamondsCount, std::to_string(profile->diamonds));
}

void StartingSceneUI::UpdateAccountLevel() {
    if (const PlayerProfile* profile = PlayerProfile::instance())
        SetLabel(textAccountLevel, std::to_string(profile->accountLevel));
}

void StartingSceneUI::UpdateExpAccountLevel() {
    const PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    // 150 of 600 reads "150 / 600" and fills the bar to 0.25; the casts below make the division a
    // float one, which keeps the fraction.
    SetLabel(textExpAccountLevel, FormatText("{0} / {1}", {std::to_string(profile->currentAccountLevelExp),
                                                           std::to_string(profile->maxAccountLevelExp)}));
    if (Image* bar = expSlider.Get()) {
        // A zero threshold (a damaged save at rank 0) shows an empty bar, not a NaN.
        bar->SetFillAmount(profile->maxAccountLevelExp != 0
                               ? static_cast<float>(profile->currentAccountLevelExp) /
                                     static_cast<float>(profile->maxAccountLevelExp)
                               : 0.0f);
    }
}

void StartingSceneUI::UpdateMaxHp() {
    if (const PlayerProfile* p = PlayerProfile::instance()) SetLabel(textMaxHp, FloatText(p->maxHp));
}
void StartingSceneUI::UpdateDamage() {
    if (const PlayerProfile* p = PlayerProfile::instance()) SetLabel(textDamage, FloatText(p->damage));
}
void StartingSceneUI::UpdateMovementSpeed() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textMovementSpeed, FloatText(p->movementSpeed));
}
void StartingSceneUI::UpdateAttackSpeed() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textAttackSpeed, FloatText(p->attackSpeed));
}
void StartingSceneUI::UpdateCriticalChance() {
    // The sign is appended without scaling, so the profile holds percentages as such: 15 means 15
    // percent, not 0.15. The other values shown with "%" follow the same rule.
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textCriticalChance, FloatText(p->criticalChance) + "%");
}
void StartingSceneUI::UpdateVampirism() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textVampirism, FloatText(p->vampirism) + "%");
}
void StartingSceneUI::UpdateChanceBleeding() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textChanceBleeding, FloatText(p->chanceBleeding) + "%");
}
void StartingSceneUI::UpdateChanceDodge() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textChanceDodge, FloatText(p->chanceDodge) + "%");
}
void StartingSceneUI::UpdateRegeneration() {
    if (const PlayerProfile* p = PlayerProfile::instance())
        SetLabel(textRegeneration, FloatText(p->regeneration));
}

// Refreshes the nine character stats together; a stat added to the screen needs its call here to
// appear at start.
void StartingSceneUI::UpdateAllParam() {
    UpdateMaxHp();
    UpdateDamage();
    UpdateMovementSpeed();
    UpdateAttackSpeed();
    UpdateCriticalChance();
    UpdateVampirism();
    UpdateChanceBleeding();
    UpdateChanceDodge();
    UpdateRegeneration();
}

void StartingSceneUI::ToggleLanguage() {
    const PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    // Another language code leaves both toggles as they are.
    if (profile->language == "RU") {
        // This is the notifying form, unlike the SetIsOnWithoutNotify used for the battle mode, so
        // a change made here can reach the toggle's listeners.
        if (Toggle* toggle = ToggleLanguageRU.Get()) toggle->SetIsOn(true);
    } else if (profile->language == "EN") {
        if (Toggle* toggle = ToggleLanguageEN.Get()) toggle->SetIsOn(true);
    }
}

bool StartingSceneUI::IsAcceptableName(std::string_view name) {
    // Text that Sanitize would alter is rejected as a whole rather than quietly repaired.
    if (name.empty() || Utf8::Sanitize(name, false) != name) return false;
    // The limit counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8 but
    // counts once.
    if (Utf8::Length(name) > static_cast<std::size_t>(PlayerProfile::kNameCharacterLimit)) return false;
    // Steps by whole sequences, so that Decode starts at the first byte of a character. One
    // visible character is enough: "  A" passes, three spaces do not.
    for (std::size_t at = 0; at < name.size(); at += Utf8::SequenceLength(name, at)) {
        if (!IsBlank(Utf8::Decode(name, at))) return true;
    }
    return false;
}

void StartingSceneUI::ChangeName(Text* text) {
    if (text) ChangeNameTo(text->text());
}

void StartingSceneUI::ChangeNameTo(std::string text) {
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    // An unchanged name returns before the check, so it causes neither a save nor a warning.
    if (text == profile->name) return;
    if (!IsAcceptableName(text)) {
        Log::Warning("StartingSceneUI: the name \"" + text + "\" is empty, blank or longer than " +
                     std::to_string(PlayerProfile::kNameCharacterLimit) + " characters; \"" + profile->name +
                     "\" stays");
        // Puts the stored name back into the input field in place of the rejected text.
        UpdateName();
        return;
    }
    // SaveName takes no argument, so the new name has to be in the profile before it is called.
    profile->name = std::move(text);
    profile->SaveName();
    UpdateName();
}

void StartingSceneUI::CloseAllWindow() {
    Show(mainMenuWindow, false);
    Show(equipmentWindow, false);
    Show(questsWindow, false);
    Show(ratingWindow, false);
}

// The other windows are closed inside each branch and not up front, so an unknown name leaves the
// screen unchanged.
void StartingSceneUI::OpenWindow(std::string windowName) {
    if (windowName == "MainMenu") {
        CloseAllWindow();
        Show(mainMenuWindow, true);
    } else if (windowName == "Equipment") {
        CloseAllWindow();
        Show(equipmentWindow, true);
        EquipmentWindow* window = EquipmentWindow::instance();
        if (window) {
            if (Toggle* helmet = window->ToggleHelmet.Get()) helmet->SetIsOn(true);
            // Opened directly as well, so the list does not depend on the toggle reporting a
            // change.
            window->OpenEquipmentList("helmet");
        }
        // The move starts at startPosCamera wherever the camera is now, because the first step of
        // MoveCamera places it there.
        StartCoroutine(MoveCamera(startPosCamera, equipmentPosCamera));
    } else if (windowName == "Quests") {
        CloseAllWindow();
        Show(questsWindow, true);
    } else if (windowName == "Rating") {
        CloseAllWindow();
        Show(ratingWindow, true);
    }
}

void StartingSceneUI::OpenModeSelectionScreen(bool state) { Show(modeSelectionScreen, state); }

void StartingSceneUI::OpenBank(bool state) { Show(bankWindow, state); }

void StartingSceneUI::OptionsActiv(bool activ) { Show(options, activ); }

void StartingSceneUI::OpenQuitWindow(bool state) { Show(quitWindow, state); }

void StartingSceneUI::PlayerLvlUpActiv(bool state) {
    if (LvLUpWindow* window = playerLvlUp.Get()) window->gameObject().SetActive(state);
    // Only closing goes on to the profile. Adding 0 experience leaves the amount alone but lets
    // the profile apply a further rank that is already earned, which can open the window again.
    if (state) return;
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->AddCurrentAccountLevelExp(0);
}

void StartingSceneUI::PlayerLvlUp(int lvl) {
    // The window activates itself, so no PlayerLvlUpActiv(true) is needed beforehand.
    if (LvLUpWindow* window = playerLvlUp.Get()) window->PlayerLvlUp(lvl);
}

// True moves the camera back to the start position, false moves it to the equipment position.
void StartingSceneUI::StartMoveCamera(bool startPos) {
    if (startPos) {
        StartCoroutine(MoveCamera(equipmentPosCamera, startPosCamera));
    } else {
        StartCoroutine(MoveCamera(startPosCamera, equipmentPosCamera));
    }
}

// Moves the camera in a straight line while t adds up the frame times from 0 to 1. With frames of
// 0.25 it is placed at 0, 0.25, 0.5 and 0.75 of the way, then at the end. The references are taken
// by value because the coroutine goes on after its caller has returned, when reference parameters
// could dangle.
Coroutine StartingSceneUI::MoveCamera(Ref<Transform> from, Ref<Transform> to) {
    float t = 0.0f;
    while (t < 1.0f) {
        // Resolved again on each pass, since an object may disappear while the coroutine waits;
        // the move then ends where it is.
        Transform* moved = camera.Get();
        const Transform* start = from.Get();
        const Transform* end = to.Get();
        if (!moved || !start || !end) co_return;
        moved->SetPosition(Vector3::Lerp(start->position(), end->position(), Mathf::Clamp01(t)));
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    // The loop ends as soon as t reaches 1, without placing the camera for that value, so the
    // exact end position is set here.
    if (Transform* moved = camera.Get(); moved && to) moved->SetPosition(to.Get()->position());
}

// The result is not needed: OpenPage logs an empty address itself.
void StartingSceneUI::PrivacyPolicy() { MenuSettings::OpenPage(privacyPolicyAddress); }

void StartingSceneUI::QuittingTheGame() { System::Quit(); }

void StartingSceneUI::ToBattle() { SceneFlow::LoadThroughLoader(SceneFlow::kBattleScene); }

void StartingSceneUI::OnClone(const CloneMap& map) {
    // The lists hold pointers to the members, so Remap changes the members and not copies. A
    // reference added to the class must be added here too.
    for (Ref<Text>* text :
         {&textName, &coinsCount, &diamondsCount, &textMaxHp, &textDamage, &textMovementSpeed,
          &textAttackSpeed, &textCriticalChance, &textVampirism, &textChanceBleeding, &textChanceDodge,
          &textRegeneration, &textAccountLevel, &textExpAccountLevel})
        map.Remap(*text);
    for (Ref<GameObject>* window : {&mainMenuWindow, &equipmentWindow, &questsWindow, &ratingWindow,
                                    &bankWindow, &modeSelectionScreen, &options, &quitWindow})
        map.Remap(*window);
    for (Ref<Transform>* place : {&camera, &startPosCamera, &equipmentPosCamera}) map.Remap(*place);
    map.Remap(expSlider);
    map.Remap(playerLvlUp);
    map.Remap(ToggleLanguageRU);
    map.Remap(ToggleLanguageEN);
    map.Remap(nameInput);
}

}  // namespace qm
