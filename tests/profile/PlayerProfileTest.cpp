/*
 * Runs the player profile through its life over a real save file: a first run that creates it,
 * changes that are written at once, restarts that read it back, and scene loads that must not
 * duplicate it. A typical test creates the profile, changes it, then calls the fixture's Restart,
 * which destroys the world and loads a new profile from the same folder. A pointer from before a
 * restart is dead and has to be replaced by the returned one. Live fields and the record sv are
 * separate, so editing a field alone does not reach the file.
 */
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "ProfileTestSupport.h"
#include "platform/core/Find.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "profile/EquipmentItem.h"
#include "profile/SaveFile.h"

namespace qm::test {
namespace {

// The device language, fixed for one test: the four variables in the order
// the system reads them.
struct Locale {
    std::optional<std::string> language, lcAll, lcMessages, lang;
};

class ScopedLocale {
public:
    // The overrides last as long as this object, so a test keeps it in a named local until the
    // profile it affects has been created.
    explicit ScopedLocale(const Locale& locale)
        : language_("LANGUAGE", locale.language),
          lcAll_("LC_ALL", locale.lcAll),
          lcMessages_("LC_MESSAGES", locale.lcMessages),
          lang_("LANG", locale.lang) {}

private:
    ScopedEnv language_, lcAll_, lcMessages_, lang_;
};

// The level table as the save should spell it: 1 for the four starting pieces (armour 0, helmet
// 20, trousers 40, weapon 60) and 0, not owned, for the rest.
std::string FirstRunTable() {
    std::string table;
    for (int id = 0; id < PlayerProfile::kItemCount; ++id) {
        table += (id ? "," : "");
        table += (id == 0 || id == 20 || id == 40 || id == 60) ? "1" : "0";
    }
    return "[" + table + "]";
}

TEST_F(ProfileTest, FirstRunWritesTheStartingProfileAsOneCompactObject) {
    ScopedLocale german({std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8"});
    // RawFor gives the raw draw that the range from 1000 to 9000 turns into 4321, which fixes the
    // random part of the name.
    Random::ScopedSource draws([] { return Random::RawFor(4321, 1000, 9000); });
    PlayerPrefs::SetInt("PlayerExp", 75);  // left over from an earlier install

    PlayerProfile* profile = CreateProfile();

    EXPECT_EQ(OnDisk(),
              R"({"name":"Player_4321","language":"EN","coins":1000,"diamonds":0,"accountLevel":1,)"
              R"("currentAccountLevelExp":0,"equipmentHelmet":20,"equipmentArmor":0,"equipmentPants":40,)"
              R"("equipmentWeapons":60,"upgradeItemLvl":)" +
                  FirstRunTable() + R"(,"musicVolume":1.0,"effectsVolume":1.0})");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp", -1), 0);
    // The live values are the record's.
    EXPECT_EQ(profile->name, "Player_4321");
    EXPECT_EQ(profile->language, "EN");
    EXPECT_EQ(profile->coins, 1000);
    EXPECT_EQ(profile->accountLevel, 1);
    // The threshold is not in the file; it follows from the level, 50 × 1 here.
    EXPECT_EQ(profile->maxAccountLevelExp, 50);
    EXPECT_EQ(profile->equipmentHelmet, 20);
    EXPECT_EQ(profile->equipmentArmor, 0);
    EXPECT_EQ(profile->equipmentPants, 40);
    EXPECT_EQ(profile->equipmentWeapons, 60);
    EXPECT_EQ(profile->musicVolume, 1.0f);
    EXPECT_EQ(profile->effectsVolume, 1.0f);
    EXPECT_EQ(profile->path, file);
}

TEST_F(ProfileTest, FirstRunNamesStayWithinTheirFourDigits) {
    // The two ends of the draw: 9000 itself is excluded, so 8999 is the largest.
    for (int result : {1000, 8999}) {
        Random::ScopedSource draws([result] { return Random::RawFor(result, 1000, 9000); });
        // Without a save the restart is a first run again; removing a file that does not exist yet
        // is no error.
        std::filesystem::remove(file);
        EXPECT_EQ(Restart()->name, "Player_" + std::to_string(result));
    }
}

TEST_F(ProfileTest, FirstRunLanguageFollowsTheDevice) {
    // In a LANGUAGE list the first entry decides: "en:ru" gives EN although LC_ALL is Russian, and
    // "uk:en" gives RU although LANG is English.
    const struct {
        Locale locale;
        const char* expected;
    } cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt, "uk_UA.UTF-8"}, "RU"},
        {{std::nullopt, std::nullopt, std::nullopt, "be_BY.UTF-8"}, "RU"},
        {{std::nullopt, std::nullopt, std::nullopt, "ru_RU.UTF-8"}, "RU"},
        {{std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8"}, "EN"},
        {{std::nullopt, std::nullopt, std::nullopt, "C"}, "EN"},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "EN"},
        {{std::nullopt, "ru_RU.UTF-8", std::nullopt, "en_US.UTF-8"}, "RU"},  // LC_ALL before LANG
        {{std::nullopt, std::nullopt, "uk_UA", "en_US.UTF-8"}, "RU"},        // LC_MESSAGES before LANG
        {{"en:ru", "ru_RU.UTF-8", std::nullopt, std::nullopt}, "EN"},        // LANGUAGE first
        {{"uk:en", std::nullopt, std::nullopt, "en_US"}, "RU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.locale.language.value_or("-") + " LC_ALL=" +
                     c.locale.lcAll.value_or("-") + " LC_MESSAGES=" + c.locale.lcMessages.value_or("-") +
                     " LANG=" + c.locale.lang.value_or("-"));
        // Has to be in place before Restart, since the language is picked while the first-run
        // profile is created.
        ScopedLocale locale(c.locale);
        std::filesystem::remove(file);
        EXPECT_EQ(Restart()->language, c.expected);
    }
}

TEST_F(ProfileTest, ASecondRunReadsTheSaveBackWithoutTouchingIt) {
    PlayerProfile* first = CreateProfile();
    first->CoinsUpdate(-250);
    first->UpdateItemLvl(60);
    first->SaveMusicVolume(0.3f);
    // Copied now, because Restart destroys the first profile together with its world.
    const PlayerProfile::Save saved = first->sv;
    const std::string text = OnDisk();

    PlayerProfile* second = Restart();

    EXPECT_EQ(second->sv, saved);
    EXPECT_EQ(second->coins, 750);
    // 0.3f has no exact binary form, so equality holds only if the saved text reads back as the
    // very same float.
    EXPECT_EQ(second->musicVolume, 0.3f);
    EXPECT_EQ(second->ItemLvl(60), 2);
    EXPECT_EQ(OnDisk(), text);
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(ProfileTest, EveryOperationReachesTheFileBeforeItReturns) {
    // The cases run in order on one save that keeps earlier changes. Expected values build on the
    // starting profile: coins 1000 - 300 = 700, item 5 from level 0 to 1, item 20 from 1 to 2. The
    // check after the loop reads what the two volume cases left behind, so a later case must not
    // change the volumes.
    const struct {
        const char* what;
        std::function<void(PlayerProfile&)> apply;
        std::function<void(const PlayerProfile&)> expect;
    } changes[] = {
        {"CoinsUpdate", [](PlayerProfile& p) { p.CoinsUpdate(-300); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.coins, 700); }},
        {"DiamondsUpdate", [](PlayerProfile& p) { p.DiamondsUpdate(12); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.diamonds, 12); }},
        {"UpdateItemLvl buys", [](PlayerProfile& p) { p.UpdateItemLvl(5); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.ItemLvl(5), 1); }},
        {"UpdateItemLvl upgrades", [](PlayerProfile& p) { p.UpdateItemLvl(20); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.ItemLvl(20), 2); }},
        {"SaveEquipmentHelmet",
         [](PlayerProfile& p) {
             // The equipment and name operations take no value: they store the live field, which
             // the case has to set first.
             p.equipmentHelmet = 21;
             p.SaveEquipmentHelmet();
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.equipmentHelmet, 21); }},
        {"SaveEquipmentArmor",
         [](PlayerProfile& p) {
             p.equipmentArmor = 5;
             p.SaveEquipmentArmor();
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.equipmentArmor, 5); }},
        {"SaveEquipmentPants",
         [](PlayerProfile& p) {
             p.equipmentPants = 41;
             p.SaveEquipmentPants();
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.equipmentPants, 41); }},
        {"SaveEquipmentWeapons",
         [](PlayerProfile& p) {
             p.equipmentWeapons = 61;
             p.SaveEquipmentWeapons();
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.equipmentWeapons, 61); }},
        {"SaveName",
         [](PlayerProfile& p) {
             p.name = "Болотный \"Волк\"";
             p.SaveName();
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.name, "Болотный \"Волк\""); }},
        {"SaveMusicVolume", [](PlayerProfile& p) { p.SaveMusicVolume(0.7f); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.musicVolume, 0.7f); }},
        {"SaveEffectsVolume", [](PlayerProfile& p) { p.SaveEffectsVolume(0.0f); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.effectsVolume, 0.0f); }},
        {"ChangeLanguage", [](PlayerProfile& p) { p.ChangeLanguage("RU"); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.language, "RU"); }},
        {"AddCurrentAccountLevelExp", [](PlayerProfile& p) { p.AddCurrentAccountLevelExp(30); },
         [](const PlayerProfile& p) { EXPECT_EQ(p.currentAccountLevelExp, 30); }},
    };
    PlayerProfile* profile = CreateProfile();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*profile);
        // Restarting straight after the change leaves no later save that could hide a missing
        // write.
        profile = Restart();
        change.expect(*profile);
    }
    // Floats are written by their shortest text, and read back as the same float.
    EXPECT_NE(OnDisk().find(R"("musicVolume":0.7,"effectsVolume":0.0})"), std::string::npos) << OnDisk();
}

TEST_F(ProfileTest, LiveChangesWaitForTheirSaveOperation) {
    PlayerProfile* profile = CreateProfile();
    const std::string before = OnDisk();
    profile->name = "Renamed";
    profile->equipmentArmor = 7;
    EXPECT_EQ(OnDisk(), before);

    // Saving the name must not carry other live edits along: the armour is 7 in memory here but
    // comes back as 0.
    profile->SaveName();
    profile = Restart();
    EXPECT_EQ(profile->name, "Renamed");
    EXPECT_EQ(profile->equipmentArmor, 0) << "the armour was set live but never saved";
}

TEST_F(ProfileTest, AccountExperienceRaisesOneLevelPerCall) {
    PlayerProfile* profile = CreateProfile();
    // The steps add up on one profile, with a threshold of 50 × level. The last one reaches 30 +
    // 169 = 199, one short of 200, so the level stays.
    const struct {
        int add;
        int level, exp, threshold;
    } steps[] = {
        {50, 2, 0, 100},    // exactly the threshold of level 1
        {180, 3, 80, 150},  // 180 ≥ 100: 80 carried toward level 4
        {100, 4, 30, 200},  // 180 ≥ 150
        {0, 4, 30, 200},    // nothing due: unchanged
        {169, 4, 199, 200},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("add " + std::to_string(step.add));
        // With the file deleted, its presence afterwards can only come from this call.
        std::filesystem::remove(file);
        profile->AddCurrentAccountLevelExp(step.add);
        EXPECT_EQ(profile->accountLevel, step.level);
        EXPECT_EQ(profile->currentAccountLevelExp, step.exp);
        EXPECT_EQ(profile->maxAccountLevelExp, step.threshold);
        EXPECT_EQ(profile->sv.accountLevel, step.level);
        EXPECT_EQ(profile->sv.currentAccountLevelExp, step.exp);
        EXPECT_TRUE(FileExists(file)) << "every call rewrites the file, even one that changes nothing";
    }
}

TEST_F(ProfileTest, ALargeGainIsAppliedOneLevelAtATime) {
    PlayerProfile* profile = CreateProfile();
    // 180 would cover level 1's 50 and level 2's 100, yet one call takes only the first: 180 - 50
    // = 130 at level 2. The call with 0 then takes the 100 and leaves 30.
    profile->AddCurrentAccountLevelExp(180);
    EXPECT_EQ(profile->accountLevel, 2);
    EXPECT_EQ(profile->currentAccountLevelExp, 130);
    EXPECT_EQ(profile->maxAccountLevelExp, 100);
    profile->AddCurrentAccountLevelExp(0);  // the level-up window closing
    EXPECT_EQ(profile->accountLevel, 3);
    EXPECT_EQ(profile->currentAccountLevelExp, 30);
    EXPECT_EQ(profile->maxAccountLevelExp, 150);

    // After loading, the threshold has to be worked out again from the level, 3 × 50 = 150.
    profile = Restart();
    EXPECT_EQ(profile->accountLevel, 3);
    EXPECT_EQ(profile->currentAccountLevelExp, 30);
    EXPECT_EQ(profile->maxAccountLevelExp, 150);
}

TEST_F(ProfileTest, ItemIdsOutsideTheTableAreLoggedAndIgnored) {
    PlayerProfile* profile = CreateProfile();
    const std::string before = OnDisk();
    for (int id : {-1, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        Log::Clear();
        profile->UpdateItemLvl(id);
        EXPECT_TRUE(Log::Contains("UpdateItemLvl(" + std::to_string(id) + ") ignored"));
        // Cleared between the two calls so that each message is matched to its own call.
        Log::Clear();
        EXPECT_EQ(profile->ItemLvl(id), 0);
        EXPECT_TRUE(Log::Contains("item id " + std::to_string(id) + " is outside 0..99"));
    }
    EXPECT_EQ(OnDisk(), before);
    // An unchanged file would not reveal a change made only in memory, so the live table is
    // compared with the reloaded one.
    const PlayerProfile::LevelTable table = profile->upgradeItemLvl();
    EXPECT_EQ(Restart()->upgradeItemLvl(), table);
}

TEST_F(ProfileTest, BalancesHoldAtTheIntRangeInsteadOfWrapping) {
    PlayerProfile* profile = CreateProfile();
    profile->CoinsUpdate(INT_MAX);
    EXPECT_EQ(profile->coins, INT_MAX);
    // 0 + INT_MIN still fits exactly; the -1 after it is the step that has to be held.
    profile->DiamondsUpdate(INT_MIN);
    profile->DiamondsUpdate(-1);
    EXPECT_EQ(profile->diamonds, INT_MIN);
    EXPECT_EQ(Restart()->coins, INT_MAX);
}

// Takes the numbers that differ between pieces and gives the other stats the same value on each,
// so four worn pieces sum to four times that value, such as 4 × 0.25 = 1.0 attack speed. The id
// matters too, as it selects the level in the profile's table.
EquipmentItem Piece(int id, float hp, float hpPerLvl, float dmg, float dmgPerLvl, float speed) {
    EquipmentItem item;
    item.itemId = id;
    item.startMaxHp = hp;
    item.maxHpPerLvl = hpPerLvl;
    item.startDamage = dmg;
    item.damagePerLvl = dmgPerLvl;
    item.movementSpeed = speed;
    item.attackSpeed = 0.25f;
    item.criticalChance = 1.0f;
    item.vampirism = 2.0f;
    item.chanceBleeding = 3.0f;
    item.chanceDodge = 4.0f;
    item.regeneration = 0.5f;
    return item;
}

TEST_F(ProfileTest, PlayerParamsSumTheWornPiecesAtTheirLevels) {
    PlayerProfile* profile = CreateProfile();
    profile->UpdateItemLvl(20);  // helmet at level 2
    profile->UpdateItemLvl(0);
    profile->UpdateItemLvl(0);  // armour at level 3
    profile->currentHelmet = std::make_shared<EquipmentItem>(Piece(20, 20, 2, 1, 0.5f, 0.5f));
    profile->currentArmor = std::make_shared<EquipmentItem>(Piece(0, 40, 4, 0, 0, 1));
    profile->currentPants = std::make_shared<EquipmentItem>(Piece(40, 25, 3, 0, 0, 3));
    profile->currentWeapons = std::make_shared<EquipmentItem>(Piece(60, 0, 0, 10, 1, 0.5f));
    profile->UpdatePlayerParam();

    // The helmet gives 20 + 1 × 2 = 22 and the armour 40 + 2 × 4 = 48; trousers and weapon are at
    // their starting level 1 and give 25 and 0.
    EXPECT_EQ(profile->maxHp, 22.0f + 48.0f + 25.0f + 0.0f);
    EXPECT_EQ(profile->damage, 1.5f + 0.0f + 0.0f + 10.0f);
    EXPECT_EQ(profile->movementSpeed, 5.0f);
    EXPECT_EQ(profile->attackSpeed, 1.0f);
    EXPECT_EQ(profile->criticalChance, 4.0f);
    EXPECT_EQ(profile->vampirism, 8.0f);
    EXPECT_EQ(profile->chanceBleeding, 12.0f);
    EXPECT_EQ(profile->chanceDodge, 16.0f);
    EXPECT_EQ(profile->regeneration, 2.0f);

    // Before a catalogue has dressed the outfit, a missing piece counts for nothing.
    profile->currentPants.reset();
    Log::Clear();
    // The sums are rebuilt from zero, not added to the previous ones, so only 22 + 48 = 70 hit
    // points remain.
    profile->UpdatePlayerParam();
    EXPECT_EQ(profile->maxHp, 22.0f + 48.0f);
    EXPECT_TRUE(Log::Contains("no piece for trousers counts"));
}

TEST_F(ProfileTest, OneProfileSurvivesEverySceneLoadAndABootSceneLoadedAgain) {
    SceneManager::Register("profile-test-boot", [](Scene& scene) {
        scene.CreateGameObject("PlayerProfile")->AddComponent<PlayerProfile>();
    });
    SceneManager::Register("profile-test-menu", [](Scene& scene) { scene.CreateGameObject("Menu"); });

    ASSERT_TRUE(world->engine.LoadSceneNow("profile-test-boot"));
    const Ref<PlayerProfile> first = PlayerProfile::instance();
    ASSERT_TRUE(first);
    first->name = "only in memory";  // a second profile would have read the file instead

    // This scene creates no profile, so the one found afterwards must be the object carried over
    // from the boot scene.
    ASSERT_TRUE(world->engine.LoadSceneNow("profile-test-menu"));
    ASSERT_TRUE(first);
    EXPECT_EQ(PlayerProfile::instance(), first.Get());

    Log::Clear();
    SceneManager::LoadScene("profile-test-boot");
    // The load was only requested above; the step carries it out, and the second profile has to be
    // gone by the count below.
    world->Step();
    ASSERT_TRUE(first);
    const std::vector<PlayerProfile*> profiles = FindObjectsOfType<PlayerProfile>(true);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0], first.Get());
    EXPECT_EQ(first->name, "only in memory");
    EXPECT_TRUE(Log::Contains("removes itself"));
}

}  // namespace
}  // namespace qm::test
