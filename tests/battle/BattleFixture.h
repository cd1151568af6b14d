#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleSceneManager.h"
#include "battle/EnemyAI.h"
#include "battle/NicknameGenerator.h"
#include "combat/CombatFixture.h"
#include "framework/ConfigsManager.h"
#include "framework/GameAssets.h"
#include "framework/XMLManager.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/EndBattleWindow.h"
#include "platform/audio/AudioSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/CharacterEquipment.h"
#include "profile/CharacterModel.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"
#include "spells/SpellFactory.h"
#include "support/TestFiles.h"

namespace qm::testing {

/// A headless battle without a scene builder: the combat fixture's physics,
/// animation and scripted draws, navigation on a 40 × 40 floor, a first-run
/// profile in a fresh data folder, the real catalogue and level-up pools,
/// and a bot template (a fighter that wears pieces, walks on the mesh and
/// thinks with an EnemyAI). The battle manager is made by the test.
class BattleTest : public CombatTest {
protected:
    static constexpr float kAttackDistance = 2.0f;

    BattleTest() {
        DataDirectory::SetOverride(data.Path());
        PlayerPrefs::Unload();
        world.engine.AddSystem<NavigationSystem>();
        world.engine.AddSystem<AudioSystem>();
        NavMeshGeometry floor;
        floor.AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        EXPECT_TRUE(world.scene->Service<NavMesh>().Build(floor));

        GameObject* managers = world.Create("Managers");
        managers->AddComponent<ConfigsManager>();
        managers->AddComponent<XMLManager>();
        profile = world.Create("PlayerProfile")->AddComponent<PlayerProfile>();
        catalogue = managers->AddComponent<StartEquipmentItem>();
        catalogue->StartLoadEquipmentItem();
        choices = managers->AddComponent<LvlUpUpgradManager>();
        for (int i = 0; i < Spells::kCount; ++i) {
            const auto type = static_cast<Spells::SpellType>(i);
            if (SpellFactory::Implemented(type)) choices->spellTypes.push_back(type);
        }
        for (int i = 0; i < Upgrads::kCount; ++i) {
            choices->upgradTypesList.push_back(static_cast<Upgrads::UpgradType>(i));
        }
        names = managers->AddComponent<NicknameGenerator>();
        names->nicknameMass = {"Heron", "Грач", "Mossback"};
        assets = managers->AddComponent<GameAssets>();
        assets->enemy = BotTemplate();
        world.Step();
    }

    ~BattleTest() override {
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
    }

    /// A fighter that can wear the catalogue's pieces.
    static void Dressable(CharacterStats& stats) {
        GameObject* model = stats.gameObject().CreateChild("Model");
        auto* equipment = stats.gameObject().AddComponent<CharacterEquipment>();
        CharacterModel::BuildEquipmentPieces(*model, *equipment);
        stats.characterEquipment = equipment;
    }

    GameObject* BotTemplate() {
        GameObject* bot = world.scene->CreateTemplate("Enemy");
        CharacterStats* stats = Outfit(*bot, [](CharacterStats& s) { s.name = "Bot"; });
        Dressable(*stats);
        auto* agent = bot->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.4f);
        agent->SetStoppingDistance(0.5f);
        auto* ai = bot->AddComponent<EnemyAI>();
        ai->attackDistance = kAttackDistance;
        return bot;
    }

    /// The player's fighter, dressable, at `feet`.
    CharacterStats* Player(Vector3 feet = {}) {
        return Fighter("Player", feet, 0.0f, [](CharacterStats& s) {
            s.isPlayer = true;
            Dressable(s);
        });
    }

    /// `count` spawn points 8 units apart in rows of four, well inside the floor.
    std::vector<Ref<Transform>> SpawnPoints(int count) {
        std::vector<Ref<Transform>> points;
        for (int i = 0; i < count; ++i) {
            GameObject* point = world.Create("SpawnPoint " + std::to_string(i));
            point->transform().SetPosition(
                {8.0f * static_cast<float>(i % 4) - 12.0f, 0.0f, 10.0f - 8.0f * static_cast<float>(i / 4)});
            points.emplace_back(&point->transform());
        }
        return points;
    }

    /// A battle manager holding every reference the set-up needs; its set-up
    /// runs on the next frame.
    BattleSceneManager* Battle(CharacterStats* player, int points, int maxEnemy,
                               BattleSceneManager::TypeBattle mode = BattleSceneManager::deadlyBattle) {
        GameObject* object = world.Create("BattleSceneManager");
        auto* battle = object->AddComponent<BattleSceneManager>();
        battle->typeBattle = mode;
        battle->playerStats = player;
        battle->startEquipmentItem = catalogue;
        battle->enemySpawnPos = SpawnPoints(points);
        battle->maxEnemy = maxEnemy;
        battle->nicknameGenerator = names;
        battle->transformSpawn = &world.Create("Enemies")->transform();
        return battle;
    }

    /// A battle that is already running and sets nothing up: for the bots'
    /// behaviour, with fighters placed by the test.
    BattleSceneManager* RunningBattle() {
        auto* battle = world.Create("BattleSceneManager")->AddComponent<BattleSceneManager>();
        battle->SetEnabled(false);
        battle->isRound = true;
        return battle;
    }

    test::ScopedTempDir data;
    PlayerProfile* profile = nullptr;
    StartEquipmentItem* catalogue = nullptr;
    LvlUpUpgradManager* choices = nullptr;
    NicknameGenerator* names = nullptr;
    GameAssets* assets = nullptr;
};

}  // namespace qm::testing
