#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CharacterStats.h"
#include "combat/FighterRegistry.h"
#include "levelup/LvlUpUpgradManager.h"
#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "overlay/CombatUI.h"
#include "overlay/EndBattleWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "presentation/SpriteManager.h"
#include "scenes/BattleOverlay.h"
#include "scenes/BattleWindows.h"

namespace qm::testing {

/// The battle as the windows see it: the registry of fighters whose end of
/// battle opens the end window, as the battle manager's does. It counts the ends.
class BattleStandIn : public FighterRegistry {
public:
    int ends = 0;

    void AddCharacterToList(CharacterStats*) override {}
    void RemoveCharacterToList(CharacterStats*) override {}
    void EndBattle() override {
        ++ends;
        if (CombatUI* ui = CombatUI::instance()) ui->OpenWinWindow(true);
    }
    void EnemySpawn(int) override {}
    bool ReplacesFallenBots() const override { return false; }
};

/// A battle scene's overlay and its three windows as the game builds them,
/// in `scene`: the sprites, the words of `language`, the level-up choices, a
/// player of 100 hit points and the stand-in battle. The end window leaves
/// into `travels` instead of another scene. The run's advertising, if any,
/// must exist before (the windows bind it when they are built).
struct BattleWindowsRig {
    CharacterStats* player = nullptr;
    LvlUpUpgradManager* choices = nullptr;
    Localization* words = nullptr;
    BattleStandIn* battle = nullptr;
    CombatUI* ui = nullptr;
    BattleWindows windows;
    std::vector<std::string> travels;

    BattleWindowsRig(Scene& scene, const std::string& language = "EN") {
        GameObject* managers = scene.CreateGameObject("Managers");
        managers->AddComponent<SpriteManager>();
        words = managers->AddComponent<Localization>();
        const std::string path = Localization::kPathPrefix + language;
        const std::optional<std::string> document = Resources::LoadText(path);
        EXPECT_TRUE(document && LocalizationDocument::Parse(*document, path, words->LocalizationXML));
        choices = managers->AddComponent<LvlUpUpgradManager>();
        battle = managers->AddComponent<BattleStandIn>();

        GameObject* object = scene.CreateGameObject("Player");
        object->SetActive(false);
        object->SetTag("Player");
        player = object->AddComponent<CharacterStats>();
        player->name = "Player";
        player->isPlayer = true;
        player->maxHp = player->currentHp = 100.0f;
        object->SetActive(true);

        ui = BuildBattleOverlay(scene, *player, *choices);
        windows = BuildBattleWindows(*ui, *player);
        windows.endBattle->travel = [this](std::string_view target) { travels.emplace_back(target); };
    }

    /// The player killed by a blow nobody can dodge.
    void KillPlayer() {
        CharacterStats::DamageInfo blow;
        blow.damageValue = 1000.0f;
        blow.cantВodge = true;
        player->TakeDamage(blow);
    }
    /// The window of `path` under the overlay ("WinWindow/Panel/X2Button").
    GameObject* Find(std::string_view path) const {
        Transform* found = ui->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
};

}  // namespace qm::testing
