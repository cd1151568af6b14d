// The battle scene run headless from its first frame to its end window, in
// both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ADS.h"
#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/CombatUI.h"
#include "overlay/EndBattleWindow.h"
#include "overlay/MurderReport.h"
#include "platform/ads/ScriptedAdvertisingService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "presentation/BattleTime.h"
#include "presentation/CameraFollow.h"
#include "profile/CharacterEquipment.h"
#include "profile/PlayerProfile.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

using TypeBattle = BattleSceneManager::TypeBattle;

// Boots the game's battle scene without a window and plays it through real damage, input and
// advertising calls, then checks the fighters, the windows and what was saved. Building a world
// points storage at a private temporary folder, adds the systems, registers and loads the scene,
// and steps one frame so that the manager has filled its fighter list. Tests then change the
// battle mainly by killing fighters, and step time where a result needs frames to arrive. `battle`
// and `player` stay null if the lookup fails, so tests check them before use.
struct BattleWorld : testing::HeadlessWorld {
    test::ScopedTempDir data;
    AudioSystem* audio = nullptr;
    BattleSceneManager* battle = nullptr;
    CharacterStats* player = nullptr;

    /// With `ads`, the run's advertising object on a scripted service is made
    /// first, as the game makes it at start-up.
    explicit BattleWorld(TypeBattle mode = TypeBattle::deadlyBattle,
                         ScriptedAdvertisingService** ads = nullptr) {
        // The override must be in place before the scene loads; otherwise the battle would read
        // and write its profile outside this test's folder, and one test's coins could reach the
        // next.
        DataDirectory::SetOverride(data.Path());
        PlayerPrefs::Unload();
        AddSimulationSystems(engine);
        audio = &engine.AddSystem<AudioSystem>();
        // Without `ads` no advertising object exists, so the player's first death is final. Tests
        // that need a revival pass a pointer to receive the service.
        if (ads) {
            // The persistent scene outlives the battle scene's load, and the service is added
            // ahead of `ADS`, so it is already on the object when `ADS` arrives.
            GameObject* object = engine.persistentScene().CreateGameObject("ADS");
            *ads = object->AddComponent<ScriptedAdvertisingService>();
            object->AddComponent<ADS>();
        }
        RegisterGameScenes();
        // The mode is chosen through the registration, so this has to come before the load.
        RegisterBattleScene(mode);
        EXPECT_TRUE(engine.LoadSceneNow(kBattleScene));
        Step();  // the manager's set-up runs before its first frame
        battle = FindObjectOfType<BattleSceneManager>();
        if (GameObject* tagged = FindWithTag("Player")) player = tagged->GetComponent<CharacterStats>();
    }
    // This body runs before the members are destroyed, so the override is lifted while the
    // temporary folder still exists.
    ~BattleWorld() {
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
    }

    // Builds a fresh list on each call, in `CharacterList` order, leaving out the player and
    // references whose fighter is gone. Ask again after a kill instead of keeping an old result,
    // since the fallen leave the list.
    std::vector<CharacterStats*> Bots() const {
        std::vector<CharacterStats*> bots;
        for (const Ref<CharacterStats>& entry : battle->CharacterList) {
            if (CharacterStats* fighter = entry.Get(); fighter && !fighter->isPlayer) bots.push_back(fighter);
        }
        return bots;
    }
    // Sends one blow through the normal `TakeDamage` path, so the rules for death, kill credit and
    // replacement run as in play. The damage is far above the fighters' hit points, and the killer
    // is named so that the kill counts for them.
    static void Kill(CharacterStats& victim, CharacterStats& killer) {
        CharacterStats::DamageInfo blow;
        blow.damageValue = 1e6f;
        blow.cantВodge = true;
        blow.attackCharacter = &killer;
        victim.TakeDamage(blow);
    }
    // True when all four pieces are set and switched on. An empty slot counts as not dressed, and
    // the reference is tested before its active flag is read.
    static bool Wears(const CharacterEquipment& outfit) {
        for (const Ref<GameObject>* piece :
             {&outfit.selectHelme, &outfit.selectArmor, &outfit.selectPants, &outfit.selectWeapons}) {
            if (!piece->Get() || !piece->Get()->activeSelf()) return false;
        }
        return true;
    }
    // Reads the coins from the file on disk, not from the live profile, so it shows that the
    // reward was really saved. A missing file or key throws and fails the test.
    int SavedCoins() const {
        std::ifstream in(data.Path() / PlayerProfile::kFileName);
        return nlohmann::json::parse(in).at("coins").get<int>();
    }
};

TEST(BattleScene, TheEndlessBattleStartsWithThePlayerAndTwoOutfittedBots) {
    BattleWorld world;
    ASSERT_NE(world.battle, nullptr);
    ASSERT_NE(world.player, nullptr);
    EXPECT_TRUE(world.battle->isRound);
    EXPECT_EQ(world.battle->typeBattle, TypeBattle::deadlyBattle);
    // The limit counts the player as well: a list of three is the player at index 0 and two bots.
    ASSERT_EQ(world.battle->CharacterList.size(), static_cast<std::size_t>(BattleSceneData::kMaxEnemyDeadly));
    EXPECT_EQ(world.battle->CharacterList[0].Get(), world.player);

    bool onAPoint = false;
    for (const Ref<Transform>& point : world.battle->enemySpawnPos) {
        // One nearby point is enough, whichever it is; the half unit of slack allows for movement
        // in the frame already run.
        onAPoint |= Vector3::Distance(point->position(), world.player->transform().position()) < 0.5f;
    }
    EXPECT_TRUE(onAPoint) << "the player starts at a spawn point";
    EXPECT_GT(world.player->maxHp, 0.0f) << "the outfit's numbers, summed for a battle opened first";
    EXPECT_TRUE(world.Wears(*world.player->characterEquipment));
    EXPECT_TRUE(world.Wears(*world.battle->dollOutfit));
    for (CharacterStats* bot : world.Bots()) {
        EXPECT_TRUE(world.Wears(*bot->characterEquipment));
        EXPECT_GT(bot->maxHp, 0.0f);
        EXPECT_EQ(bot->transform().parent(), world.battle->transformSpawn.Get());
    }

    // A first-run profile has both volumes at 1.
    float db = 1.0f;
    ASSERT_TRUE(world.audio->output()->GetFloat("EffectsVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    // Full volume is not the same level on both channels: a setting of 1 gives 0 dB for effects
    // but -7.5 dB for music.
    ASSERT_TRUE(world.audio->output()->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -7.5f);
    EXPECT_TRUE(world.battle->audioSourceMusic->isPlaying());
}

TEST(BattleScene, WithoutReinforcementsEveryPointHasAFighterAndTheFallenStayDown) {
    BattleWorld world(TypeBattle::battleRoyale);
    ASSERT_NE(world.battle, nullptr);
    EXPECT_EQ(world.battle->typeBattle, TypeBattle::battleRoyale);
    EXPECT_EQ(world.battle->CharacterList.size(), static_cast<std::size_t>(BattleSceneData::kMaxEnemyRoyale));
    EXPECT_FALSE(world.Wears(*world.battle->dollOutfit)) << "only the endless mode dresses the doll";

    const std::size_t before = world.battle->CharacterList.size();
    world.Kill(*world.Bots().front(), *world.player);
    // Long enough for the fallen bot's body to be removed, which the child count below depends on.
    world.StepSeconds(4.0f);
    EXPECT_EQ(world.battle->CharacterList.size(), before - 1);
    // The player is listed but does not stand under `transformSpawn`. With 10 fighters listed
    // there would be 9 bots there, and 8 after one falls, hence minus two.
    EXPECT_EQ(world.battle->transformSpawn->childCount(), static_cast<int>(before) - 2);
}

// Three kills, each bot replaced; then the player's death (no revival on
// offer without the advertising component) ends the battle.
TEST(BattleScene, ThePlayersFinalDeathShowsTheEndWindowWithTheRewardsCredited) {
    BattleWorld world;
    ASSERT_NE(world.player, nullptr);
    PlayerProfile* profile = FindObjectOfType<PlayerProfile>();
    ASSERT_NE(profile, nullptr);
    const int coinsBefore = profile->coins;
    world.player->invulnerability = true;  // the bots' blows are not what this is about
    for (int kill = 0; kill < 3; ++kill) {
        // The front bot is looked up anew on every pass because the previous one has fallen and
        // been replaced.
        world.Kill(*world.Bots().front(), *world.player);
        world.StepSeconds(1.0f);
        EXPECT_EQ(world.battle->CharacterList.size(), 3u) << "a fallen bot is replaced at once";
    }
    EXPECT_EQ(world.player->killCount, 3);
    // Lengthens the battle for the timer check: three waits of 1 s plus these 20 s make about 23
    // s.
    world.StepSeconds(20.0f);
    // Protection has to come off first, or the final blow would not kill the player.
    world.player->invulnerability = false;

    // No frame is stepped after this blow: the battle ends, the rewards are credited and the
    // window is filled within the call itself.
    world.Kill(*world.player, *world.Bots().front());
    EXPECT_FALSE(world.battle->isRound);
    CombatUI* ui = FindObjectOfType<CombatUI>();
    ASSERT_TRUE(ui->winWindow->activeSelf());
    EndBattleWindow* window = FindObjectOfType<EndBattleWindow>();
    ASSERT_NE(window, nullptr);
    // Three kills paid 120 coins and 60 experience, which works out at 40 and 20 a kill.
    EXPECT_EQ(window->countCoins->text(), "120");
    EXPECT_EQ(window->countExp->text(), "60");
    EXPECT_EQ(window->countKill->text(), "3");
    EXPECT_FALSE(window->countRatingObj->activeSelf());
    EXPECT_TRUE(window->deadlyBattle->activeSelf());
    EXPECT_FALSE(window->battleRoyaleInfo->activeSelf());
    EXPECT_EQ(window->playTimer->text(), BattleTimeText(world.battle->roundTime));
    // `rfind` with position 0 is a starts-with test. Any time from 20 to 29 s passes, so 23 s,
    // shown as "0:0:23", does not tie the test to the exact frame count.
    EXPECT_EQ(window->playTimer->text().rfind("0:0:2", 0), 0u) << window->playTimer->text();
    for (const Ref<GameObject>& slot : window->endSkillObj) {
        EXPECT_EQ(slot->activeSelf(), false) << "no spell was learned";
    }
    // The reward is checked in the live profile, in the saved file and in the preferences. Coins
    // are compared with the starting amount, while experience is expected to start from zero.
    EXPECT_EQ(profile->coins, coinsBefore + 120);
    EXPECT_EQ(world.SavedCoins(), coinsBefore + 120);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 60);
}

// The camera is placed from the player where the scene builds it; its offset
// is taken before the battle moves the player to a spawn point, and it then
// closes on the player's new place, looking down at the panels' pitch.
TEST(BattleScene, TheCameraKeepsItsOffsetFromThePlayerAndClosesOnItsSpawnPoint) {
    BattleWorld world;
    ASSERT_NE(world.player, nullptr);
    world.player->invulnerability = true;
    CameraFollow* follow = FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->playerTransform.Get(), &world.player->transform());
    const Vector3 offset = BattleSceneData::CameraOffset();
    EXPECT_NEAR(Vector3::Distance(follow->offset(), offset), 0.0f, 1e-4f)
        << "taken from where the scene put the camera, not from the spawn point";
    const Vector3 look = follow->transform().forward();
    // The forward vector has length 1, so the arcsine of its downward part is the pitch: a `y` of
    // -0.5 would mean 30 degrees below the horizon.
    EXPECT_NEAR(std::asin(-look.y) * Mathf::Rad2Deg, BattleSceneData::kCameraPitch, 0.01f);
    EXPECT_NEAR(look.x, 0.0f, 1e-5f);

    // Bots may shove the player a little; the camera trails it by a few frames.
    world.Step(20);
    // The target is worked out from where the player stands now, after any shoving, not from the
    // spawn point.
    const Vector3 wanted = world.player->transform().position() + offset;
    EXPECT_LT(Vector3::Distance(follow->transform().position(), wanted), 0.05f);
    EXPECT_NEAR(follow->transform().forward().y, look.y, 1e-5f) << "it never turns";
}

// A death in the battle puts its line at the end of the overlay's kill feed.
TEST(BattleScene, AKillShowsItsLineInTheFeedWithBothNames) {
    BattleWorld world;
    ASSERT_NE(world.player, nullptr);
    CombatUI* ui = FindObjectOfType<CombatUI>();
    ASSERT_TRUE(ui && ui->killList);
    CharacterStats* bot = world.Bots().front();
    ASSERT_FALSE(bot->name.empty()) << "bots carry nicknames";
    // Copied, because the bot may be gone by the time the feed line is compared.
    const std::string victim = bot->name;
    world.Kill(*bot, *world.player);
    world.Step();
    const std::vector<Transform*>& lines = ui->killList->transform().children();
    ASSERT_FALSE(lines.empty());
    const auto* line = lines.back()->gameObject().GetComponent<MurderReport>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->KillerName->text(), world.player->name);
    EXPECT_EQ(line->DeadName->text(), victim);
}

// The keyboard's spell keys pick the level-up choice while it is offered.
TEST(BattleScene, TheFirstSpellKeyPicksTheFirstChoiceOfALevel) {
    BattleWorld world;
    ASSERT_NE(world.player, nullptr);
    world.player->invulnerability = true;
    auto* choices = FindObjectOfType<LvlUpUpgradManager>();
    ASSERT_NE(choices, nullptr);
    while (world.player->lvl < 2) world.player->TakeExp(10);
    ASSERT_TRUE(choices->offerOpen()) << "level 2 offers three spells";
    // Starting from an empty list means the single spell found at the end can only have come from
    // the key press.
    ASSERT_TRUE(world.player->spellList.empty());

    // Press and release both arrive before the frame runs, so a quick tap must still register
    // although the key is already up when the frame reads it.
    Input::InjectKey(KeyCode::Alpha1, true);
    Input::InjectKey(KeyCode::Alpha1, false);
    world.Step();
    EXPECT_FALSE(choices->offerOpen());
    EXPECT_EQ(world.player->spellList.size(), 1u);
}

// The battle binds the run's advertising: a revival video watched to the end
// brings this battle's player back with full hit points; the next death
// ends the battle.
TEST(BattleScene, AWatchedRevivalVideoRevivesThePlayerAndTheNextDeathEndsTheBattle) {
    ScriptedAdvertisingService* service = nullptr;
    BattleWorld world(TypeBattle::deadlyBattle, &service);
    ASSERT_NE(world.player, nullptr);
    ADS* ads = ADS::instance();
    ASSERT_NE(ads, nullptr);
    world.Kill(*world.player, *world.Bots().front());
    ASSERT_TRUE(world.player->isDead);
    EXPECT_TRUE(world.battle->isRound) << "a revival is on offer";
    // Counts entries instead of just finding one, so a revival that listed the player twice would
    // fail as well.
    const auto listed = [&] {
        return std::count(world.battle->CharacterList.begin(), world.battle->CharacterList.end(),
                          Ref<CharacterStats>(world.player));
    };
    EXPECT_EQ(listed(), 0);

    service->result = ShowResult::Skipped;
    ads->PlayerResurrection();
    // The video's result arrives in a later frame, not inside the call, so frames must run before
    // the outcome is checked.
    world.Step(2);
    EXPECT_TRUE(world.player->isDead) << "a skipped video revives nobody";
    // The offer is spent even though the video was skipped.
    EXPECT_FALSE(ads->canResurrection);

    service->result = ShowResult::Finished;
    // A direct call still plays a video with the offer spent; `canResurrection` does not block it
    // here. The flag stays false, which is why the next death ends the battle.
    ads->PlayerResurrection();
    world.Step(2);
    EXPECT_FALSE(world.player->isDead);
    EXPECT_FLOAT_EQ(world.player->currentHp, world.player->maxHp);
    EXPECT_EQ(listed(), 1);

    world.Kill(*world.player, *world.Bots().front());
    EXPECT_FALSE(world.battle->isRound);
    EXPECT_TRUE(FindObjectOfType<CombatUI>()->winWindow->activeSelf());
    EXPECT_TRUE(ads->canResurrection) << "given back for the next battle";
}

}  // namespace
}  // namespace qm
