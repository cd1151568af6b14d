// The battle manager: set-up from the profile, the mixer, placement, the
// registry's random opponent, and the end with its rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/BattleFixture.h"
#include "combat/RevivalOffer.h"
#include "platform/core/Find.h"
#include "platform/ui/Text.h"

namespace qm::testing {
namespace {

using TypeBattle = BattleSceneManager::TypeBattle;

// Stands in for the advertising component: the revival flag the end gives back.
class RevivalFlag : public Singleton<RevivalFlag, RevivalOffer> {
public:
    // Starts lowered, so finding it raised after a battle shows that the end renewed the offer.
    bool can = false;
    bool CanResurrection() const override { return can; }
    void RenewResurrection() override { can = true; }
    void PlayerResurrection() override { can = false; }
};

// Battle() only builds the manager; its set-up runs in the next world.Step(). Whatever the set-up
// reads, such as profile values, scripted draws or the mixer, has to be in place before that step.
class BattleSceneManagerTest : public BattleTest {
protected:
    /// The end window's number labels, on a shown window object.
    EndBattleWindow* Window() {
        // Nothing hands this window to the battle manager, which has to find it by itself, so a
        // test makes it before EndBattle(). Tests without a window show that the rewards are
        // credited all the same.
        GameObject* object = world.Create("WinWindow");
        auto* window = object->AddComponent<EndBattleWindow>();
        window->countCoins = object->CreateChild("Coins")->AddComponent<Text>();
        window->countExp = object->CreateChild("Exp")->AddComponent<Text>();
        window->countKill = object->CreateChild("Kills")->AddComponent<Text>();
        window->playTimer = object->CreateChild("Time")->AddComponent<Text>();
        return window;
    }
    static std::string TextOf(const Ref<Text>& label) { return label->text(); }

    int SavedCoins() const {
        // Read from disk at each call, so it shows what was saved and not what the profile holds
        // in memory. With no file the parse throws and the test fails.
        std::ifstream in(data.Path() / PlayerProfile::kFileName);
        return nlohmann::json::parse(in).at("coins").get<int>();
    }

    // Drops the height: only the place on the floor is compared.
    static Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
    // Within a unit of the point: the crowd has had a frame to settle the
    // bots on the mesh and apart from each other, and points are 8 apart.
    static void ExpectAt(const Transform& t, const Transform& point) {
        EXPECT_LT(Vector3::Distance(Flat(t.position()), Flat(point.position())), 1.0f)
            << t.gameObject().name();
    }
};

TEST_F(BattleSceneManagerTest, SetUpCopiesTheProfilesNumbersIntoThePlayer) {
    profile->name = "Ольха";
    profile->maxHp = 140.0f;
    profile->damage = 17.0f;
    profile->movementSpeed = 5.5f;
    profile->attackSpeed = 1.2f;
    profile->criticalChance = 3.0f;
    profile->vampirism = 2.0f;
    profile->chanceBleeding = 4.0f;
    profile->chanceDodge = 6.0f;
    profile->regeneration = 1.5f;
    CharacterStats* player = Player();
    // Almost dead on purpose: the set-up must fill the hit points up to the profile's 140, not
    // keep what the fighter had.
    player->currentHp = 1.0f;
    // This mode leaves the player undressed, and a maxEnemy of 1 adds no bots.
    BattleSceneManager* battle = Battle(player, 2, 1, TypeBattle::battleRoyale);
    world.Step();

    EXPECT_TRUE(battle->isRound);
    EXPECT_EQ(player->name, "Ольха");
    EXPECT_FLOAT_EQ(player->maxHp, 140.0f);
    EXPECT_FLOAT_EQ(player->currentHp, 140.0f);
    EXPECT_FLOAT_EQ(player->damage, 17.0f);
    EXPECT_FLOAT_EQ(player->movementSpeed, 5.5f);
    EXPECT_FLOAT_EQ(player->attackSpeed, 1.2f);
    EXPECT_FLOAT_EQ(player->criticalChance, 3.0f);
    EXPECT_FLOAT_EQ(player->vampirism, 2.0f);
    EXPECT_FLOAT_EQ(player->chanceBleeding, 4.0f);
    EXPECT_FLOAT_EQ(player->chanceDodge, 6.0f);
    EXPECT_FLOAT_EQ(player->regeneration, 1.5f);
    EXPECT_EQ(player->lvl, 1);
    EXPECT_EQ(player->killCount, 0);
}

TEST_F(BattleSceneManagerTest, MixerVolumesComeFromTheStoredSettingsInDecibels) {
    struct Case {
        float effects, music, effectsDb, musicDb;
    };
    // Both scales are linear from -80 dB at 0, but they end differently: effects reach 0 dB at 1,
    // music only -7.5 dB. Half the music volume is therefore -80 + 0.5 × 72.5 = -43.75, and half
    // the effects volume is -40.
    const Case cases[] = {
        {0.5f, 1.0f, -40.0f, -7.5f},
        {0.0f, 0.0f, -80.0f, -80.0f},
        {1.0f, 0.5f, 0.0f, -43.75f},
        {2.0f, -1.0f, 0.0f, -80.0f},  // out of range: held at the ends
    };
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Battle");
    AudioMixerGroup effects = mixer->AddGroup("Effects");
    AudioMixerGroup music = mixer->AddGroup("Music");
    ASSERT_TRUE(mixer->ExposeParameter("EffectsVolume", effects));
    ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", music));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effects) + " / " + std::to_string(c.music));
        profile->effectsVolume = c.effects;
        profile->musicVolume = c.music;
        // A new manager for each case, because the volumes are applied by its set-up. They need
        // neither a player nor bots.
        BattleSceneManager* battle = Battle(nullptr, 1, 0);
        battle->audioMixer = music;  // any group of the mixer
        world.Step();
        // No case expects 1 dB, so a value left unwritten would show.
        float db = 1.0f;
        ASSERT_TRUE(mixer->GetFloat("EffectsVolume", db));
        EXPECT_FLOAT_EQ(db, c.effectsDb);
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
        EXPECT_FLOAT_EQ(db, c.musicDb);
        Object::DestroyImmediate(&battle->gameObject());
    }
}

TEST_F(BattleSceneManagerTest, PlacementFollowsThePlayersPointAndWrapsAround) {
    CharacterStats* player = Player();
    BattleSceneManager* battle = Battle(player, 4, 4);
    // Queued after Battle() and before the step, since the set-up makes the draw. RawFor gives the
    // raw number that comes out as 2 in the range 0 to 4.
    Script({Random::RawFor(2, 0, 4)});  // the player's point
    world.Step();

    ExpectAt(player->transform(), *battle->enemySpawnPos[2]);
    const auto& bots = battle->transformSpawn->children();
    // maxEnemy counts the player as well, so 4 fighters mean 3 bots. They take the points after
    // the player's in turn: 3, then 4 % 4 = 0, then 1.
    ASSERT_EQ(bots.size(), 3u);
    ExpectAt(*bots[0], *battle->enemySpawnPos[3]);
    ExpectAt(*bots[1], *battle->enemySpawnPos[0]);
    ExpectAt(*bots[2], *battle->enemySpawnPos[1]);
    ASSERT_EQ(battle->CharacterList.size(), 4u);
    // The player is registered first, then the bots in the order they were placed.
    EXPECT_EQ(battle->CharacterList[0].Get(), player);
    EXPECT_EQ(battle->CharacterList[1].Get(), bots[0]->GetComponent<CharacterStats>());
}

TEST_F(BattleSceneManagerTest, OneFighterIsThePlayerAlone) {
    CharacterStats* player = Player();
    BattleSceneManager* battle = Battle(player, 4, 1);
    world.Step();
    EXPECT_EQ(battle->transformSpawn->childCount(), 0);
    ASSERT_EQ(battle->CharacterList.size(), 1u);
    EXPECT_EQ(battle->CharacterList[0].Get(), player);
}

TEST_F(BattleSceneManagerTest, MoreFightersThanPointsWrapThePlayerTooAndSayHow) {
    CharacterStats* player = Player();
    BattleSceneManager* battle = Battle(player, 2, 4);
    // The draw runs over the 4 fighters, not the 2 points, so it can give 3. The player stands at
    // 3 % 2 = 1, and the bots follow at 4 % 2 = 0, 5 % 2 = 1 and 6 % 2 = 0. The second bot thus
    // shares the player's point, which the one-unit tolerance of ExpectAt allows for.
    Script({Random::RawFor(3, 0, 4)});  // past the last point
    world.Step();

    EXPECT_TRUE(Log::Contains("maxEnemy 4 exceeds the 2 spawn points"));
    ExpectAt(player->transform(), *battle->enemySpawnPos[1]);
    const auto& bots = battle->transformSpawn->children();
    ASSERT_EQ(bots.size(), 3u);
    ExpectAt(*bots[0], *battle->enemySpawnPos[0]);
    ExpectAt(*bots[1], *battle->enemySpawnPos[1]);
    ExpectAt(*bots[2], *battle->enemySpawnPos[0]);
}

TEST_F(BattleSceneManagerTest, RandomOpponentIsNeverTheAskerNorAFighterThatIsGone) {
    BattleSceneManager* battle = RunningBattle();
    CharacterStats* x = Fighter("X");
    CharacterStats* y = Fighter("Y", {3.0f, 0.0f, 0.0f});
    CharacterStats* z = Fighter("Z", {6.0f, 0.0f, 0.0f});

    battle->AddCharacterToList(x);
    EXPECT_EQ(battle->ReturnRandomCharacterStats(x), nullptr) << "x alone has no opponent";
    // With no asker nobody is left out, so the only fighter listed can be returned.
    EXPECT_EQ(battle->ReturnRandomCharacterStats(nullptr), x);

    battle->AddCharacterToList(y);
    battle->AddCharacterToList(z);
    for (int k : {0, 1}) {
        // The draw covers the two fighters left once x is taken out, hence the range 0 to 2: 0 is
        // y and 1 is z, in the order they were added.
        Script({Random::RawFor(k, 0, 2)});
        EXPECT_EQ(battle->ReturnRandomCharacterStats(x), k == 0 ? y : z);
    }
    // Destroyed without dying (its entry was never removed): passed over.
    Object::DestroyImmediate(&y->gameObject());
    // Asked several times, so that one lucky draw cannot pass for the rule.
    for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(battle->ReturnRandomCharacterStats(x), z);
}

TEST_F(BattleSceneManagerTest, RoundTimeRunsOnlyWhileTheBattleDoes) {
    BattleSceneManager* battle = Battle(Player(), 2, 1);
    world.StepSeconds(1.0f);
    // Two frames of 1/60 s are allowed for the set-up and for rounding to whole frames.
    EXPECT_NEAR(battle->roundTime, 1.0f, 2.0f / 60.0f);
    battle->EndBattle();
    const float ended = battle->roundTime;
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(battle->roundTime, ended);
}

// Three kills: 60 experience and 120 coins, and with the doubled reward 120
// and 240 in all; the window shows the totals each time.
TEST_F(BattleSceneManagerTest, EndCreditsTheKillsAndTheDoubledRewardCreditsThemAgain) {
    auto* ads = world.Create("ADS")->AddComponent<RevivalFlag>();
    CharacterStats* player = Player();
    BattleSceneManager* battle = Battle(player, 2, 1);
    EndBattleWindow* window = Window();
    world.StepSeconds(75.4f);
    // The end has to add to this stored value, not replace it: 15 + 60 = 75, and 135 after the
    // doubled reward.
    PlayerPrefs::SetInt("PlayerExp", 15);  // waiting from an earlier battle
    const int coinsBefore = profile->coins;
    // Set once the battle is running, because a battle starts with the count at 0. Each kill is
    // worth 20 experience and 40 coins.
    player->killCount = 3;

    battle->EndBattle();
    EXPECT_FALSE(battle->isRound);
    EXPECT_EQ(battle->exp, 60);
    EXPECT_EQ(battle->coins, 120);
    EXPECT_EQ(battle->rating, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 75);
    EXPECT_EQ(profile->coins, coinsBefore + 120);
    // The coins must be in the saved file as soon as EndBattle() returns, with no further frame.
    EXPECT_EQ(SavedCoins(), coinsBefore + 120);
    EXPECT_EQ(TextOf(window->countCoins), "120");
    EXPECT_EQ(TextOf(window->countExp), "60");
    EXPECT_EQ(TextOf(window->countKill), "3");
    // 75.4 seconds are 1 minute and 15 seconds; the fraction is dropped and the minute is not
    // padded.
    EXPECT_EQ(TextOf(window->playTimer), "0:1:15");
    EXPECT_TRUE(ads->can) << "the next battle offers a revival again";

    battle->BustRevard();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 135);
    EXPECT_EQ(profile->coins, coinsBefore + 240);
    EXPECT_EQ(SavedCoins(), coinsBefore + 240);
    EXPECT_EQ(TextOf(window->countCoins), "240");
    EXPECT_EQ(TextOf(window->countExp), "120");
}

TEST_F(BattleSceneManagerTest, NoKillsCreditNothingButStillWriteBoth) {
    BattleSceneManager* battle = Battle(Player(), 2, 1);
    world.Step();
    // Both records are removed after the set-up, so finding them again proves that the end wrote
    // them, even with zero to add.
    std::filesystem::remove(data.Path() / PlayerProfile::kFileName);
    PlayerPrefs::DeleteKey("PlayerExp");
    const int coinsBefore = profile->coins;

    battle->EndBattle();
    EXPECT_EQ(battle->exp, 0);
    EXPECT_EQ(battle->coins, 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("PlayerExp"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp", -1), 0);
    EXPECT_EQ(SavedCoins(), coinsBefore) << "the profile is saved all the same";
}

// Two ends reached in one frame (the player's death and a control, or two
// deaths at once) credit the battle once; the doubled reward comes once too.
TEST_F(BattleSceneManagerTest, ASecondEndOrDoubleCreditsNothingMore) {
    CharacterStats* player = Player();
    BattleSceneManager* battle = Battle(player, 2, 1);
    world.Step();
    const int coinsBefore = profile->coins;
    player->killCount = 2;

    battle->BustRevard();  // before the end: there is nothing to double yet
    EXPECT_EQ(profile->coins, coinsBefore);
    battle->EndBattle();
    battle->EndBattle();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 40);
    EXPECT_EQ(profile->coins, coinsBefore + 80);
    // The early call above must not have used up the one doubling: the first call here still adds
    // 40 experience and 80 coins, and the second adds nothing.
    battle->BustRevard();
    battle->BustRevard();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 80);
    EXPECT_EQ(profile->coins, coinsBefore + 160);
    // The manager's own count is the total with the doubled reward, not the single one of 80.
    EXPECT_EQ(battle->coins, 160);
}

TEST_F(BattleSceneManagerTest, TheEndlessModeDressesThePlayerAndTheDollTheOtherNeither) {
    for (TypeBattle mode : {TypeBattle::deadlyBattle, TypeBattle::battleRoyale}) {
        SCOPED_TRACE(BattleSceneManager::kTypeBattleNames[static_cast<std::size_t>(mode)]);
        CharacterStats* player = Player();
        GameObject* doll = world.Create("Doll");
        auto* dollOutfit = doll->AddComponent<CharacterEquipment>();
        // The doll gets pieces of its own, so its helmet is checked apart from the player's.
        CharacterModel::BuildEquipmentPieces(*doll->CreateChild("Model"), *dollOutfit);
        BattleSceneManager* battle = Battle(player, 2, 1, mode);
        battle->dollOutfit = dollOutfit;
        world.Step();

        const bool dressed = mode == TypeBattle::deadlyBattle;
        for (CharacterEquipment* outfit : {player->characterEquipment.Get(), dollOutfit}) {
            GameObject* helmet = outfit->selectHelme.Get();
            // No helmet selected and a helmet that is switched off both count as undressed;
            // dressed needs one that is selected and active.
            EXPECT_EQ(helmet != nullptr && helmet->activeSelf(), dressed);
        }
        EXPECT_EQ(battle->ReplacesFallenBots(), dressed);
        // The manager and the player go before the next mode, which builds its own pair.
        Object::DestroyImmediate(&battle->gameObject());
        Object::DestroyImmediate(&player->gameObject());
    }
}

}  // namespace
}  // namespace qm::testing
