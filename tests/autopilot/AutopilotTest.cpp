// The battle played by the autopilot through the game's input: a whole
// battle to its end, and the choices it makes on the way.
#include "autopilot/Autopilot.h"

#include <gtest/gtest.h>

#include "ads/ADS.h"
#include "battle/BattleSceneManager.h"
#include "battle/EnemyAI.h"
#include "combat/CharacterStats.h"
#include "platform/ads/ScriptedAdvertisingService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

// The battle scene with the autopilot at the controls and the run's
// advertising on a scripted service that has every video ready.
struct PilotedBattle : testing::HeadlessWorld {
    test::ScopedTempDir data;
    ScriptedAdvertisingService* service = nullptr;
    BattleSceneManager* battle = nullptr;
    CharacterStats* player = nullptr;
    Autopilot* pilot = nullptr;

    explicit PilotedBattle(std::uint64_t seed = 1) : HeadlessWorld(seed) {
        Input::Reset();
        DataDirectory::SetOverride(data.Path());
        PlayerPrefs::Unload();
        AddSimulationSystems(engine);
        engine.AddSystem<AudioSystem>();
        GameObject* ads = engine.persistentScene().CreateGameObject("ADS");
        service = ads->AddComponent<ScriptedAdvertisingService>();
        ads->AddComponent<ADS>();
        RegisterGameScenes();
        BattleSceneOptions options;
        options.autopilot = true;
        RegisterBattleScene(options);
        EXPECT_TRUE(engine.LoadSceneNow(kBattleScene));
        Step();
        battle = FindObjectOfType<BattleSceneManager>();
        pilot = FindObjectOfType<Autopilot>();
        if (battle) player = battle->playerStats.Get();
    }
    ~PilotedBattle() {
        RegisterGameScenes();  // the plain battle again for the tests after
        Input::Reset();
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
    }

    std::vector<CharacterStats*> Bots() const {
        std::vector<CharacterStats*> bots;
        for (const Ref<CharacterStats>& entry : battle->CharacterList) {
            if (CharacterStats* fighter = entry.Get(); fighter && !fighter->isPlayer) bots.push_back(fighter);
        }
        return bots;
    }
    /// The bots stand where they are put and think no more; `hunting` keeps
    /// the player as their target.
    void Freeze(bool hunting) {
        for (CharacterStats* bot : Bots()) {
            auto* ai = bot->GetComponent<EnemyAI>();
            ai->targetСharacterStats = hunting ? player : nullptr;
            ai->SetEnabled(false);
            bot->GetComponent<NavMeshAgent>()->SetEnabled(false);
        }
    }
    void Place(CharacterStats& fighter, Vector3 offsetFromPlayer) const {
        fighter.transform().SetPosition(player->transform().position() + offsetFromPlayer);
    }
};

TEST(AutopilotTest, PlaysAWholeBattleThroughTheInputTakingItsRevivalOnce) {
    PilotedBattle world;
    ASSERT_NE(world.pilot, nullptr) << "the scene built with the autopilot has one";
    ASSERT_NE(world.player, nullptr);
    int deaths = 0;
    bool wasDead = false;
    for (int frame = 0; frame < 60 * 60 * 10 && world.battle->isRound; ++frame) {
        world.Step();
        if (world.player->isDead && !wasDead) ++deaths;
        wasDead = world.player->isDead;
    }
    ASSERT_FALSE(world.battle->isRound) << "the battle ends within ten minutes";
    EXPECT_EQ(deaths, 2) << "revived once through the watched video, then the end";
    EXPECT_GE(world.pilot->revivalPresses(), 1);
    EXPECT_EQ(world.service->shown.size(), static_cast<std::size_t>(world.pilot->revivalPresses()))
        << "each press showed the revival video";
    EXPECT_GT(world.pilot->swings(), 0);
    EXPECT_GT(world.player->killCount, 0);
    EXPECT_GT(world.player->lvl, 1);
    EXPECT_FALSE(world.player->spellList.empty()) << "level 2's spell was picked with the first key";
    EXPECT_EQ(PlayerPrefs::GetInt(BattleSceneManager::kPendingExpKey),
              BattleSceneManager::kExpPerKill * world.player->killCount);

    world.Step();
    EXPECT_EQ(world.pilot->stick(), Vector3::zero()) << "it lets go once the battle is over";
}

// A wounded bot nearby is finished off; a hunter is taken on while the
// player is healthy and avoided when it is not.
TEST(AutopilotTest, WalksAtTheWoundedSwingsInReachAndBacksAwayFromAHunterWhenWeak) {
    PilotedBattle world;
    ASSERT_NE(world.player, nullptr);
    world.player->invulnerability = true;
    std::vector<CharacterStats*> bots = world.Bots();
    ASSERT_EQ(bots.size(), 2u);
    CharacterStats& near = *bots[0];
    CharacterStats& far = *bots[1];
    (void)far;

    world.Freeze(false);
    world.Place(near, {0.0f, 0.0f, 4.0f});
    world.Place(far, {0.0f, 0.0f, -15.0f});
    near.currentHp = 0.3f * near.maxHp;
    world.Step();
    EXPECT_NEAR(world.pilot->stick().z, 1.0f, 0.05f) << "north, at the wounded bot";
    const float hpBefore = near.currentHp;
    world.StepSeconds(3.0f);
    EXPECT_GT(world.pilot->swings(), 0);
    EXPECT_TRUE(near.isDead || near.currentHp < hpBefore) << "struck";

    // The fallen bot's replacement is frozen too; only one bot hunts, the
    // others stand well away.
    world.Freeze(false);
    bots = world.Bots();
    CharacterStats& hunter = *bots.front();
    for (CharacterStats* other : bots) world.Place(*other, {0.0f, 0.0f, -15.0f});
    hunter.GetComponent<EnemyAI>()->targetСharacterStats = world.player;
    hunter.currentHp = hunter.maxHp;
    world.Place(hunter, {3.0f, 0.0f, 0.0f});
    world.player->currentHp = 0.2f * world.player->maxHp;
    world.Step();
    EXPECT_LT(world.pilot->stick().x, -0.7f) << "west, away from the hunter to the east";

    world.player->currentHp = world.player->maxHp;
    world.Step();
    EXPECT_GT(world.pilot->stick().x, 0.9f) << "healthy, it goes at the hunter";
}

}  // namespace
}  // namespace qm
