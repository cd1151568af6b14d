/*
 * Drives profile loading and saving through real files: damaged, partly usable or interrupted
 * saves go in, and the resulting profile, the log, the bytes on disk and the files left beside the
 * save are checked. Two parameterised suites split the damage by outcome: unusable input gives a
 * first-run profile, while input that parses is repaired member by member. Both build their
 * samples from Played(), whose values differ from the first-run ones, so a kept member can be told
 * from a replaced one. The later tests make writes fail through a hook, or fork a child that dies
 * in mid-write. The hook has to be set before the call that writes, and cleared before a write
 * that should succeed.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "ProfileTestSupport.h"
#include "platform/json/Json.h"
#include "profile/SaveFile.h"

namespace qm::test {
namespace {

using nlohmann::ordered_json;

// A save a player could have after a few evenings.
PlayerProfile::Save Played() {
    PlayerProfile::Save save;
    save.name = "Marsh";
    save.language = "EN";
    save.coins = 2500;
    save.diamonds = 7;
    save.accountLevel = 4;
    save.currentAccountLevelExp = 60;
    save.equipmentHelmet = 21;
    save.equipmentArmor = 3;
    save.equipmentPants = 41;
    save.equipmentWeapons = 62;
    // The first-run pieces 0, 20, 40 and 60 and the worn 21, 41 and 62 get level 1; the worn
    // armour, 3, gets level 4 below. Each equipped id thus has a level above zero.
    for (int id : {0, 20, 40, 60, 21, 41, 62}) save.upgradeItemLvl[static_cast<std::size_t>(id)] = 1;
    save.upgradeItemLvl[3] = 4;
    // 0.5 and 0.25 are exact in binary, so they come back from text unchanged and whole saves can
    // be compared with ==.
    save.musicVolume = 0.5f;
    save.effectsVolume = 0.25f;
    return save;
}

// Goes through SaveFile::Write so that the members have the names and shapes of a real save. The
// dereference relies on that text parsing.
ordered_json PlayedJson() { return *Json::Parse(SaveFile::Write(Played()), "test"); }

// Applies `change` to a fresh tree and dumps the tree itself, not a Save, so the text can hold
// what a Save cannot, such as a string for coins or a missing member.
std::string With(const std::function<void(ordered_json&)>& change) {
    ordered_json save = PlayedJson();
    change(save);
    return Json::Dump(save);
}

// Picks out the copies kept of unusable saves, leaving temporaries and unrelated files. rfind from
// position 0 can match only at the start, so it serves as a prefix test.
std::vector<std::string> Aside(const std::vector<std::string>& names) {
    std::vector<std::string> aside;
    for (const std::string& name : names) {
        if (name.rfind(std::string(PlayerProfile::kFileName) + ".corrupt-", 0) == 0) aside.push_back(name);
    }
    return aside;
}

// Uses EXPECT throughout, so one run reports every member that differs. Only the prefix of the
// name is checked because the rest is random.
void ExpectFirstRun(const PlayerProfile::Save& save) {
    EXPECT_EQ(save.name.rfind("Player_", 0), 0u) << save.name;
    EXPECT_EQ(save.coins, 1000);
    EXPECT_EQ(save.diamonds, 0);
    EXPECT_EQ(save.accountLevel, 1);
    EXPECT_EQ(save.currentAccountLevelExp, 0);
    EXPECT_EQ(save.equipmentHelmet, 20);
    EXPECT_EQ(save.equipmentArmor, 0);
    EXPECT_EQ(save.equipmentPants, 40);
    EXPECT_EQ(save.equipmentWeapons, 60);
    // The expected levels come from SaveFile::FirstRunItemLvl itself: this shows that the profile
    // uses that table, not that its numbers are right.
    for (int id = 0; id < PlayerProfile::kItemCount; ++id) {
        EXPECT_EQ(save.upgradeItemLvl[static_cast<std::size_t>(id)], SaveFile::FirstRunItemLvl(id))
            << "entry " << id;
    }
    EXPECT_EQ(save.musicVolume, 1.0f);
    EXPECT_EQ(save.effectsVolume, 1.0f);
}

// ---- files that cannot be used at all: kept aside, a new profile made ----

struct Unusable {
    const char* name;
    // Puts the bad input in place; it has to run before the profile is created, since that is when
    // the save is read.
    std::function<void(ProfileTest&)> put;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Unusable& c, std::ostream* out) { *out << c.name; }

class UnusableSaveTest : public ProfileTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableSaveTest, IsKeptAsideUnderANewNameAndReplacedByAFirstRunProfile) {
    GetParam().put(*this);
    // Read now, because loading moves the file away. A directory has no bytes to read and the
    // empty file yields none, so for both the byte comparison below is skipped while the count and
    // the log are still checked.
    const std::string original = std::filesystem::is_regular_file(file) ? OnDisk() : "";
    PlayerPrefs::SetInt("PlayerExp", 90);  // a battle's experience waiting for the menu

    PlayerProfile* profile = CreateProfile();

    ExpectFirstRun(profile->sv);
    const std::vector<std::string> aside = Aside(OtherFiles());
    // Fatal on a mismatch, since aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(Log::Contains("it was kept as '" + (data / aside[0]).string() + "'"));
    if (!original.empty()) {
        EXPECT_EQ(ReadFile(data / aside[0]), original) << "the damaged file is kept byte for byte";
    }
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 90) << "the pending experience was never in the damaged file";

    // The replacement is a whole save that the next run reads as it is.
    const PlayerProfile::Save made = profile->sv;
    // Taken before the restart: equal text afterwards shows that the second load rewrote nothing.
    // As a first-run name is random, an equal save also shows that it was read back and not drawn
    // anew.
    const std::string text = OnDisk();
    EXPECT_EQ(Restart()->sv, made);
    EXPECT_EQ(OnDisk(), text);
}

// The last lambda turns each case's name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Recovery, UnusableSaveTest,
    ::testing::Values(Unusable{"Empty", [](ProfileTest& fixture) { fixture.PutSave(""); }},
                      Unusable{"Truncated",
                               [](ProfileTest& fixture) {
                                   const std::string whole = SaveFile::Write(Played());
                                   // Half the text leaves the outer object unclosed, so it cannot
                                   // parse.
                                   fixture.PutSave(whole.substr(0, whole.size() / 2));
                               }},
                      Unusable{"InvalidUtf8",
                               [](ProfileTest& fixture) {
                                   std::string text = SaveFile::Write(Played());
                                   // The bytes FF and FE never occur in UTF-8, while the JSON
                                   // around them stays complete, so the encoding is the only
                                   // fault. A hex escape takes in every hex digit that follows;
                                   // the "s" after \xfe ends it.
                                   text.replace(text.find("Marsh"), 5, "Ma\xff\xfesh");
                                   fixture.PutSave(text);
                               }},
                      Unusable{"NotAnObject", [](ProfileTest& fixture) { fixture.PutSave("[1,2,3]"); }},
                      Unusable{"NestedTooDeep",
                               [](ProfileTest& fixture) {
                                   constexpr int kDepth = 87262;
                                   std::string text = SaveFile::Write(Played());
                                   // Seven characters go, the quotes included, so the brackets
                                   // stand as a value. They balance, which leaves depth as the
                                   // only thing wrong with the text.
                                   text.replace(text.find("\"Marsh\""), 7,
                                                std::string(kDepth, '[') + std::string(kDepth, ']'));
                                   fixture.PutSave(text);
                               }},
                      Unusable{"Directory",
                               [](ProfileTest& fixture) {
                                   std::filesystem::create_directories(fixture.file);
                                   // With a file inside, the directory is not empty, so neither a
                                   // plain remove nor a rename over it would clear the path: it
                                   // has to be moved aside whole.
                                   ASSERT_TRUE(WriteFileAtomic(fixture.file / "inside", "x"));
                               }}),
    [](const ::testing::TestParamInfo<Unusable>& c) { return std::string(c.param.name); });

// ---- files that parse but are not whole: every usable member kept ----

struct Repairable {
    const char* name;
    // Edits the JSON of Played() before it is written to disk.
    std::function<void(ordered_json&)> damage;
    std::function<void(PlayerProfile::Save&)> expected;  ///< applied to Played()
    const char* repaired;                                ///< the members the log names
};

void PrintTo(const Repairable& c, std::ostream* out) { *out << c.name; }

class RepairableSaveTest : public ProfileTest, public ::testing::WithParamInterface<Repairable> {};

// Each case describes its damage twice, as an edit of the JSON and as the matching edit of
// Played(), and the two must meet in one equal Save. A member that neither edit mentions must
// therefore survive untouched.
TEST_P(RepairableSaveTest, KeepsEveryUsableMemberAndTakesFirstRunValuesForTheRest) {
    // Set before the profile is created, because a missing or unknown language is replaced by one
    // derived from the device's; "uk" leads to "RU".
    ScopedEnv language("LANGUAGE", "uk");
    const std::string original = With(GetParam().damage);
    PutSave(original);

    PlayerProfile* profile = CreateProfile();

    PlayerProfile::Save expected = Played();
    GetParam().expected(expected);
    // An empty name in the expected save stands for "drawn at random". Once the prefix is checked,
    // the drawn name is copied over so that whole saves can be compared, here and again after the
    // restart.
    if (expected.name.empty()) {  // a first-run name, drawn at random
        EXPECT_EQ(profile->sv.name.rfind("Player_", 0), 0u);
        expected.name = profile->sv.name;
    }
    EXPECT_EQ(profile->sv, expected);
    EXPECT_EQ(profile->coins, expected.coins);
    // The limit must follow the repaired level, not the damaged one: level 4 gives 200, and a
    // level reset to 1 gives 50.
    EXPECT_EQ(profile->maxAccountLevelExp, expected.accountLevel * 50);
    // The brackets are part of the search, so an extra, missing or reordered member name fails the
    // check.
    EXPECT_TRUE(Log::Contains("(" + std::string(GetParam().repaired) + ")")) << GetParam().repaired;

    // The repaired save is written at once; the file as it was is kept beside it.
    const std::optional<SaveFile::Reading> written = SaveFile::Read(OnDisk(), "written");
    ASSERT_TRUE(written);
    // Reading the written file must find nothing to repair; otherwise each start would repair the
    // save again.
    EXPECT_TRUE(written->repaired.empty());
    const std::vector<std::string> aside = Aside(OtherFiles());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(data / aside[0]), original);
    EXPECT_EQ(Restart()->sv, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Recovery, RepairableSaveTest,
    ::testing::Values(
        Repairable{"WrongTypes",
                   [](ordered_json& s) {
                       s["name"] = 42;
                       // A number inside a string is not converted: coins fall back to 1000, not
                       // 1500. In the same way level 2.5 is not rounded but becomes 1.
                       s["coins"] = "1500";
                       s["accountLevel"] = 2.5;
                       s["musicVolume"] = "loud";
                       // One bad entry costs only that entry: 3 drops from level 4 to 0 and the
                       // rest of the table stays.
                       s["upgradeItemLvl"][3] = "four";
                   },
                   [](PlayerProfile::Save& s) {
                       s.name.clear();
                       s.coins = 1000;
                       s.accountLevel = 1;
                       s.musicVolume = 1.0f;
                       s.upgradeItemLvl[3] = 0;
                   },
                   "name, coins, accountLevel, upgradeItemLvl, musicVolume"},
        Repairable{"MissingMembers",
                   [](ordered_json& s) {
                       for (const char* key : {"language", "diamonds", "equipmentPants", "effectsVolume"})
                           s.erase(key);
                   },
                   [](PlayerProfile::Save& s) {
                       s.language = "RU";  // from the device: Ukrainian
                       s.diamonds = 0;
                       s.equipmentPants = 40;
                       s.effectsVolume = 1.0f;
                   },
                   "language, diamonds, equipmentPants, effectsVolume"},
        Repairable{"TableOf99",
                   [](ordered_json& s) {
                       for (auto& level : s["upgradeItemLvl"]) level = 2;
                       // Removes the last entry, leaving indices 0 to 98. These keep their 2, and
                       // entry 99 takes its first-run level, 0.
                       s["upgradeItemLvl"].erase(99);
                   },
                   [](PlayerProfile::Save& s) {
                       s.upgradeItemLvl.fill(2);
                       s.upgradeItemLvl[99] = 0;
                   },
                   "upgradeItemLvl"},
        Repairable{"TableOf101",
                   [](ordered_json& s) {
                       for (auto& level : s["upgradeItemLvl"]) level = 3;
                       // The surplus 101st entry is dropped. The hundred before it are kept as
                       // they are, yet the table still counts as repaired.
                       s["upgradeItemLvl"].push_back(9);
                   },
                   [](PlayerProfile::Save& s) { s.upgradeItemLvl.fill(3); }, "upgradeItemLvl"},
        Repairable{"ShortTableRestoresTheStartingPieces",
                   [](ordered_json& s) {
                       // Only entries 0 and 1 are present. The other 98 take first-run levels,
                       // which are 1 for 20, 40 and 60 and 0 elsewhere, while entry 0 keeps its 5.
                       s["upgradeItemLvl"] = ordered_json::array({5, 5});
                   },
                   [](PlayerProfile::Save& s) {
                       s.upgradeItemLvl.fill(0);
                       s.upgradeItemLvl[0] = s.upgradeItemLvl[1] = 5;
                       s.upgradeItemLvl[20] = s.upgradeItemLvl[40] = s.upgradeItemLvl[60] = 1;
                   },
                   "upgradeItemLvl"},
        Repairable{
            "OutOfRange",
            [](ordered_json& s) {
                s["language"] = "DE";
                s["accountLevel"] = 0;
                // One past the last index, 99, while the weapon's -1 lies below the first; both
                // slots return to their first-run pieces.
                s["equipmentHelmet"] = 100;
                s["equipmentWeapons"] = -1;
                s["upgradeItemLvl"][62] = -3;
                s["effectsVolume"] = 2.5;
            },
            [](PlayerProfile::Save& s) {
                s.language = "RU";
                s.accountLevel = 1;
                s.equipmentHelmet = 20;
                s.equipmentWeapons = 60;
                s.upgradeItemLvl[62] = 0;
                s.effectsVolume = 1.0f;  // held to the top of the range
            },
            "language, accountLevel, equipmentHelmet, equipmentWeapons, upgradeItemLvl, effectsVolume"}),
    [](const ::testing::TestParamInfo<Repairable>& c) { return std::string(c.param.name); });

TEST_F(ProfileTest, ANameLongerThanTheRenameFieldAllowsIsCutWhenRead) {
    constexpr int kLimit = PlayerProfile::kNameCharacterLimit;
    const std::string cyrillic = "Волк";  // two bytes a character
    std::string manyCyrillic;
    // Each letter is two bytes, so letter i % 4 starts at twice that offset: i = 5 takes the
    // second letter, from byte 2. The result is kLimit characters but 2 * kLimit bytes, which a
    // limit counted in bytes would cut in half.
    for (int i = 0; i < kLimit; ++i) manyCyrillic += cyrillic.substr(static_cast<std::size_t>(i % 4) * 2, 2);
    const struct {
        const char* what;
        std::string name;
        std::string kept;
    } cases[] = {
        {"at the limit", std::string(kLimit, 'a'), std::string(kLimit, 'a')},
        {"one past the limit", std::string(kLimit, 'b') + "c", std::string(kLimit, 'b')},
        {"cut between characters, not bytes", manyCyrillic + "Ж", manyCyrillic},
        {"five million characters", std::string(5'000'000, 'z'), std::string(kLimit, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfile::Save save = Played();
        save.name = c.name;
        PutSave(SaveFile::Write(save));
        // Cleared after the save is written and before it is read, so the warning looked for below
        // can come only from this pass's load.
        Log::Clear();

        PlayerProfile* profile = Restart();

        EXPECT_EQ(profile->name, c.kept);
        EXPECT_EQ(profile->sv.name, c.kept);
        EXPECT_EQ(profile->coins, 2500) << "everything else is kept";
        // Compares two truths: the warning must appear when the name was cut and must be absent
        // when it was exactly at the limit.
        EXPECT_EQ(Log::Contains("the name is longer than " + std::to_string(kLimit) + " characters"),
                  c.name != c.kept);
    }
}

// ---- writes that fail ----

TEST_F(ProfileTest, AFailedWriteKeepsThePreviousFileAndTheGameGoesOn) {
    PlayerProfile* profile = CreateProfile();
    // Creating the profile has already written a first-run save, so there is a previous file to
    // protect.
    const std::string before = OnDisk();
    // Tests run as root, for whom permission bits do not stop a write; a
    // read-only data directory is simulated by failing every write at its rename.
    testing::SetAtomicWriteHook([](const std::filesystem::path&) { return false; });

    profile->CoinsUpdate(250);
    world->Step();

    EXPECT_EQ(OnDisk(), before);
    // Memory moves on although the disk did not: 1000 + 250.
    EXPECT_EQ(profile->coins, 1250);
    EXPECT_TRUE(
        Log::Contains("the profile was not saved; '" + file.string() + "' keeps its previous contents"));

    // Once the disk takes writes again, the next change saves everything.
    testing::SetAtomicWriteHook({});
    // Changes only the diamonds, yet the coins must come back as 1250 too: each save writes the
    // whole profile, so a change whose own write failed goes out with the next one.
    profile->DiamondsUpdate(1);
    profile = Restart();
    EXPECT_EQ(profile->coins, 1250);
    EXPECT_EQ(profile->diamonds, 1);
}

TEST_F(ProfileTest, AFirstRunThatCannotBeSavedStillPlays) {
    const struct {
        const char* what;
        std::function<void(ProfileTest&)> block;
        const char* logged;
    } cases[] = {
        {"every write fails",
         [](ProfileTest&) {
             testing::SetAtomicWriteHook([](const std::filesystem::path&) { return false; });
         },
         "the profile was not saved"},
        {"the data directory is a file",
         [](ProfileTest& fixture) {
             // The parent is created, then a plain file takes the directory's own path, so the
             // directory cannot be made there.
             std::filesystem::create_directories(fixture.data.parent_path());
             ASSERT_TRUE(WriteFileAtomic(fixture.data, "not a folder"));
         },
         "PlayerProfile: cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.block(*this);
        PlayerProfile* profile = Restart();
        ExpectFirstRun(profile->sv);
        EXPECT_EQ(profile->coins, 1000);
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_FALSE(FileExists(file));
        world->Step();
        // Resets both kinds of block. Removing `data` matters between cases: a directory left by
        // the first would keep the second from putting a file at that path.
        testing::SetAtomicWriteHook({});
        std::filesystem::remove_all(data);
    }
}

// A full disk fails the copy of a repaired save: nothing half-written is left
// beside it, and the original, the only record of what was unusable, stays.
TEST_F(ProfileTest, ACopyAsideThatCannotBeWrittenLeavesTheOriginalAndNoEmptyCopy) {
    const std::string original = With([](ordered_json& s) { s.erase("diamonds"); });
    PutSave(original);
    // Fails only writes whose temporary name contains ".corrupt-". The save itself could still be
    // written, so its unchanged bytes show that the repair is held back until the copy exists.
    testing::SetAtomicWriteHook([](const std::filesystem::path& temporary) {
        return temporary.filename().string().find(".corrupt-") == std::string::npos;
    });

    // Repeated starts show that the failure does not build up: each one repairs in memory again
    // and leaves the directory as it was.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Log::Clear();
        PlayerProfile* profile = start == 0 ? CreateProfile() : Restart();
        EXPECT_EQ(profile->coins, 2500);
        EXPECT_EQ(profile->diamonds, 0);
        EXPECT_EQ(OnDisk(), original);
        EXPECT_EQ(OtherFiles(), std::vector<std::string>{}) << "no copy, empty or not, and no temporary";
        EXPECT_TRUE(Log::Contains("cannot keep a copy of '" + file.string() + "'"));
        EXPECT_TRUE(Log::Contains("the save stays as it was found"));
    }

    // With the copy possible again, one start does both steps: the original goes aside and the
    // repaired save takes its place.
    testing::SetAtomicWriteHook({});
    Restart();
    const std::vector<std::string> aside = Aside(OtherFiles());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(data / aside[0]), original);
    EXPECT_TRUE(SaveFile::Read(OnDisk(), "written")->repaired.empty());
}

// The file is still set aside while every atomic write fails, so the move does not depend on such
// a write. After it nothing remains at the save's path, and the log has to say so.
TEST_F(ProfileTest, ADamagedSaveMovedAsideIsNotSaidToKeepItsContentsWhenTheNewOneFails) {
    PutSave("{\"coins\": 12");
    testing::SetAtomicWriteHook([](const std::filesystem::path&) { return false; });

    PlayerProfile* profile = CreateProfile();

    ExpectFirstRun(profile->sv);
    ASSERT_EQ(Aside(OtherFiles()).size(), 1u);
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(Log::Contains("the profile was not saved; '" + file.string() +
                              "' is not on disk and the next change writes everything again"));
    EXPECT_FALSE(Log::Contains("keeps its previous contents"));
}

TEST_F(ProfileTest, TemporariesOfInterruptedWritesAreRemovedAtStart) {
    PutSave(SaveFile::Write(Played()));
    // Gets the id of a process that has ended, to stand in the temporaries' names as their writer.
    // The child leaves by _exit so that it runs none of the test program's exit handlers.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    int status = 0;
    // Until it is waited for, an ended child still holds its process id and could pass for a live
    // writer.
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    const std::string pid = std::to_string(ended);
    // Leftovers of both stores, the profile and the preferences, plus an unrelated file that the
    // clean-up must not touch.
    for (const std::string& name :
         {std::string(PlayerProfile::kFileName) + ".tmp-" + pid + "-0",
          std::string(PlayerProfile::kFileName) + ".tmp-" + pid + "-1",
          std::string(PlayerPrefs::kFileName) + ".tmp-" + pid + "-0", std::string("notes.txt")}) {
        ASSERT_TRUE(WriteFileAtomic(data / name, "{\"coins\":"));
    }

    PlayerProfile* profile = CreateProfile();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 0);  // the store's first read

    EXPECT_EQ(profile->sv, Played());
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"notes.txt"});
}

TEST_F(ProfileTest, AKillBetweenTheTemporaryFileAndTheRenameLeavesTheLastSaveWhole) {
    PlayerProfile* profile = CreateProfile();
    profile->CoinsUpdate(500);
    const std::string before = OnDisk();

    // The child gets its own copy of memory but shares the files on disk. The hook it sets does
    // not reach the parent, while whatever it writes does.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with the new save flushed to its temporary file,
        // just before the rename would have put it in place.
        testing::SetAtomicWriteHook([](const std::filesystem::path&) -> bool { _exit(0); });
        profile->CoinsUpdate(777);
        // Reached only if the update returned without the hook being called. The different status
        // lets the parent tell that apart from a death inside the write.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this comes before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child should have died inside the write";

    EXPECT_EQ(OnDisk(), before);
    profile = Restart();
    // 1000 + 500: the child's 777 never reached the save.
    EXPECT_EQ(profile->coins, 1500);
    EXPECT_TRUE(Aside(OtherFiles()).empty()) << "the last save was whole: nothing to keep aside";
}

}  // namespace
}  // namespace qm::test
