#pragma once

#include "scenes/MenuWidgets.h"

namespace qm {

class EquipmentWindow;
class GameObject;
class Localization;
class StartingSceneSoundManager;
class StartingSceneUI;

/// What the menu scene's builders share while they build it.
struct MenuSceneParts {
    GameObject* root = nullptr;  ///< the interface canvas
    MenuWidgets ui;
    StartingSceneUI* screen = nullptr;
    EquipmentWindow* equipment = nullptr;
    Localization* localization = nullptr;
    StartingSceneSoundManager* sounds = nullptr;
};

/// The equipment window (hidden): tabs, the element pool in its scrolled
/// list, the piece's name and stats, and the buy, upgrade, equip and
/// worn-outfit buttons, wired into `parts.equipment`.
void BuildEquipmentPanel(MenuSceneParts& parts);
/// The quests and rating windows and the bank, mode selection, options and
/// quit panels (all hidden), wired into `parts.screen`.
void BuildMenuPanels(MenuSceneParts& parts);
/// The account level-up window (hidden), wired into `parts.screen`.
void BuildLevelUpWindow(MenuSceneParts& parts);

}  // namespace qm
