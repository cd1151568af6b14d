// The spells sandbox run headless: nothing it needs is missing, fallen
// opponents come back, the fallen player rises, kills level the player into
// every kind of choice, and the keys pick and cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/SkillButton.h"
#include "platform/core/Find.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/EquipmentItem.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "scenes/SpellsScene.h"
#include "spells/ISpell.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

class SpellsSceneTest : public ::testing::Test {
protected:
    SpellsSceneTest() {
        DataDirectory::SetOverride(temp.Path());
        PlayerPrefs::Unload();
        world.emplace();
        world->engine.AddSystem<InputSystem>();
        AddSimulationSystems(world->engine);
        RegisterGameScenes();
        EXPECT_TRUE(world->engine.LoadSceneNow(kSpellsScene));
        world->Step();
        range = FindObjectOfType<SpellsRange>();
        choices = FindObjectOfType<LvlUpUpgradManager>();
        if (GameObject* tagged = FindWithTag("Player")) player = tagged->GetComponent<CharacterStats>();
    }
    ~SpellsSceneTest() override {
        Input::InjectReleaseAll();
        world.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    std::vector<std::string> MissingManagers() const {
        std::vector<std::string> missing;
        for (const LogEntry& entry : Log::Entries()) {
            if (entry.message.rfind("Can't find", 0) == 0) missing.push_back(entry.message);
        }
        return missing;
    }
    std::vector<CharacterStats*> Opponents() const {
        std::vector<CharacterStats*> found = range->livingFighters();
        std::erase_if(found, [](const CharacterStats* f) { return f->isPlayer; });
        return found;
    }
    // A blow from `attacker` that nothing survives.
    static void Fell(CharacterStats& victim, CharacterStats* attacker) {
        CharacterStats::DamageInfo blow;
        blow.damageValue = 1.0e6f;
        blow.attackCharacter = attacker;
        blow.cantВodge = true;
        victim.TakeDamage(blow);
    }
    void Press(KeyCode key) {
        Input::InjectKey(key, true);
        world->Step();
        Input::InjectKey(key, false);
        world->Step();
    }

    test::ScopedEnv unscripted{kSpellsPlayVariable, nullptr};  // played by hand, whatever the shell says
    test::ScopedTempDir temp;
    std::optional<testing::HeadlessWorld> world;
    SpellsRange* range = nullptr;
    LvlUpUpgradManager* choices = nullptr;
    CharacterStats* player = nullptr;
};

TEST_F(SpellsSceneTest, OpensWithTheFirstSpellChoiceAndEveryManagerItNeeds) {
    ASSERT_TRUE(range && choices && player);
    EXPECT_EQ(player->lvl, 2);
    EXPECT_TRUE(choices->offerOpen());
    EXPECT_EQ(Opponents().size(), 3u);
    world->StepSeconds(10.0f);
    EXPECT_EQ(MissingManagers(), std::vector<std::string>{});
}

// The player wears the save's four pieces and fights with their numbers:
// its own swing hurts an opponent.
TEST_F(SpellsSceneTest, ThePlayerFightsWithTheNumbersOfTheSavesOutfit) {
    ASSERT_TRUE(range && player);
    const PlayerProfile* profile = FindObjectOfType<PlayerProfile>();
    ASSERT_NE(profile, nullptr);
    float damage = 0.0f;
    for (const auto* worn : {&profile->currentHelmet, &profile->currentArmor, &profile->currentPants,
                             &profile->currentWeapons}) {
        ASSERT_NE(worn->get(), nullptr) << "every piece of the save is worn";
        damage += (*worn)->ReturnDamage(profile->ItemLvl((*worn)->itemId));
    }
    EXPECT_GT(damage, 0.0f);
    EXPECT_FLOAT_EQ(player->damage, damage);
    CharacterStats* opponent = Opponents().front();
    const float before = opponent->currentHp;
    CharacterStats::DamageInfo swing = player->СalculationDamage();
    swing.cantВodge = true;  // the swing's worth, not the opponent's luck
    opponent->TakeDamage(swing);
    EXPECT_LT(opponent->currentHp, before);
}

// Fighting with nothing but the sword key: the opponents walk up, the
// player's swings fell them, and the kills bring the next level.
TEST_F(SpellsSceneTest, TheSwordAloneKillsOpponentsAndLevelsThePlayer) {
    ASSERT_TRUE(range && choices && player);
    Press(KeyCode::Alpha1);  // the waiting spell choice, out of the way
    ASSERT_FALSE(choices->offerOpen());
    for (int swing = 0; swing < 240 && player->lvl < 3; ++swing) {
        Press(KeyCode::J);
        world->StepSeconds(0.25f);
    }
    EXPECT_GE(player->killCount, 1);
    EXPECT_EQ(player->lvl, 3) << "kills are worth a level every one or two";
    EXPECT_TRUE(choices->offerOpen()) << "the level-3 choice waits";
}

// Killed, an opponent is replaced at once; the player, felled, lies for the
// revival delay and rises with full hit points; nothing is reported missing.
TEST_F(SpellsSceneTest, FallenOpponentsComeBackAndTheFallenPlayerRises) {
    ASSERT_TRUE(range && player);
    const int spawned = range->opponentsSpawned();
    CharacterStats* first = Opponents().front();
    Fell(*first, player);
    EXPECT_EQ(range->opponentsSpawned(), spawned + 1);
    EXPECT_EQ(Opponents().size(), 3u);
    EXPECT_EQ(player->killCount, 1);

    Fell(*player, Opponents().front());
    EXPECT_TRUE(player->isDead);
    const std::vector<CharacterStats*> standing = range->livingFighters();
    EXPECT_EQ(std::count(standing.begin(), standing.end(), player), 0) << "taken off the list";
    world->StepSeconds(range->reviveDelay - 0.5f);
    EXPECT_TRUE(player->isDead);
    world->StepSeconds(1.0f);
    EXPECT_FALSE(player->isDead);
    EXPECT_FLOAT_EQ(player->currentHp, player->maxHp);
    EXPECT_EQ(range->livingFighters().size(), 4u) << "listed again, once";
    EXPECT_EQ(MissingManagers(), std::vector<std::string>{});
}

// The number row picks while the panel is shown and casts once it is not;
// kills bring the upgrade choice of level 3.
TEST_F(SpellsSceneTest, KeysPickAndCastAndKillsLevelThePlayer) {
    ASSERT_TRUE(range && choices && player);
    Press(KeyCode::Alpha1);
    EXPECT_FALSE(choices->offerOpen());
    ASSERT_EQ(player->spellList.size(), 1u);
    ISpell* spell = player->spellList[0].Get();
    ASSERT_NE(spell, nullptr);
    EXPECT_FALSE(spell->ReturnCdState());

    Press(KeyCode::JoystickButton2);  // the controller's left face button: slot 1
    EXPECT_TRUE(spell->ReturnCdState());

    while (player->lvl < 3) Fell(*Opponents().front(), player);
    EXPECT_LE(player->killCount, 2) << "a level every one or two kills";
    ASSERT_TRUE(choices->offerOpen());
    auto numbers = [this] {
        return std::array<float, 7>{player->chanceBleeding, player->criticalChance, player->damage,
                                    player->attackSpeed,    player->movementSpeed,  player->maxHp,
                                    player->vampirism};
    };
    const std::array<float, 7> before = numbers();
    Press(KeyCode::Alpha3);
    EXPECT_FALSE(choices->offerOpen());
    EXPECT_EQ(player->levelingPoints, 0);
    EXPECT_EQ(player->spellList.size(), 1u) << "level 3 is an upgrade";
    EXPECT_NE(numbers(), before) << "one of the numbers grew";
}

}  // namespace
}  // namespace qm
