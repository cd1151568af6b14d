#pragma once

#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "profile/AccountDisplay.h"

namespace qm {

class Image;
class InputField;
class LvLUpWindow;
class Text;
class Toggle;
class Transform;

/// The menu's screen controller: keeps the header and the stat panel in step
/// with the profile, switches between the four exclusive windows (main menu,
/// equipment, quests, rating) and the panels that open over them (bank, mode
/// selection, options, quit), moves the camera to and from the equipment
/// view, renames the player, shows the interface language on the two
/// toggles, opens the privacy policy, quits and starts a battle. The profile
/// reaches it as AccountDisplay while it credits account experience.
class StartingSceneUI : public Singleton<StartingSceneUI, AccountDisplay> {
public:
    Ref<Text> textName;
    Ref<Text> coinsCount;
    Ref<Text> diamondsCount;
    Ref<Text> textMaxHp, textDamage, textMovementSpeed, textAttackSpeed, textCriticalChance, textVampirism,
        textChanceBleeding, textChanceDodge, textRegeneration;
    Ref<Text> textAccountLevel;
    Ref<Text> textExpAccountLevel;
    Ref<Image> expSlider;  ///< filled with the account experience gathered over the experience needed
    Ref<GameObject> mainMenuWindow, equipmentWindow, questsWindow, ratingWindow;
    Ref<GameObject> bankWindow, modeSelectionScreen, options;
    Ref<GameObject> quitWindow;  ///< the quit question; may be empty
    Ref<LvLUpWindow> playerLvlUp;
    Ref<Transform> camera;
    Ref<Transform> startPosCamera, equipmentPosCamera;
    Ref<Toggle> ToggleLanguageRU, ToggleLanguageEN;
    Ref<InputField> nameInput;         ///< the rename field; shows the name kept after a refused rename
    std::string privacyPolicyAddress;  ///< https:// address or a page under content/ (MenuSettings)

    /// The first refresh of every display: account level and experience,
    /// coins, diamonds, the stat panel, the name and the language toggles.
    /// The menu's start sequence calls it once the stats are summed.
    void ScreenStart();

    void UpdateName();
    void UpdateCoins();
    void UpdateDiamonds();
    void UpdateAccountLevel() override;
    void UpdateExpAccountLevel() override;
    void UpdateMaxHp();
    void UpdateDamage();
    void UpdateMovementSpeed();
    void UpdateAttackSpeed();
    void UpdateCriticalChance();
    void UpdateVampirism();
    void UpdateChanceBleeding();
    void UpdateChanceDodge();
    void UpdateRegeneration();
    /// The nine stat displays, in the order of the panel.
    void UpdateAllParam();

    /// Switches on the toggle of the profile's language ("RU" or "EN"); another value switches neither.
    void ToggleLanguage();
    /// Renames the player to the text of `text` (the rename field's label):
    /// an empty name, one of spaces only or one longer than the field allows
    /// keeps the old name, which the field shows again. A kept name is saved.
    void ChangeName(Text* text);
    /// The same from the field's own end of editing (Return, Tab away, a press elsewhere).
    void ChangeNameTo(std::string text);
    /// Hides the four exclusive windows (not the panels).
    void CloseAllWindow();
    /// "MainMenu", "Equipment", "Quests" or "Rating"; any other name does nothing.
    void OpenWindow(std::string windowName);
    void OpenModeSelectionScreen(bool state);
    void OpenBank(bool state);
    void OptionsActiv(bool activ);
    void OpenQuitWindow(bool state);
    /// Shows the level-up window, or hides it and applies a further pending level.
    void PlayerLvlUpActiv(bool state);
    /// Moves the camera home (true) or to the equipment view (false) over one second.
    void StartMoveCamera(bool startPos);
    /// Opens the privacy-policy page with the desktop's launcher.
    void PrivacyPolicy();
    void QuittingTheGame();
    /// Into the battle, through the loader.
    void ToBattle();

    /// Whether `name` may be the player's nickname: well-formed UTF-8 of 1 to
    /// PlayerProfile::kNameCharacterLimit characters, not all of them blank.
    static bool IsAcceptableName(std::string_view name);

    /// Opens the level-up window for account level `lvl` (the profile's call).
    void PlayerLvlUp(int lvl) override;

protected:
    void OnClone(const CloneMap& map) override;

private:
    Coroutine MoveCamera(Ref<Transform> from, Ref<Transform> to);
};

}  // namespace qm
