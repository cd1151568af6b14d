// The real game executable without a window: what a first run, a second run
// and a damaged save do to the data folder, and that the sandboxes run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "RunGame.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class HeadlessEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_headless_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "Quillmarsh.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& arguments) const {
        return test::RunGame("--headless --data-dir '" + dir.string() + "' " + arguments);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int CorruptCopies() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().rfind("Quillmarsh.json.corrupt-", 0) == 0) ++count;
        }
        return count;
    }

    fs::path dir;
    fs::path save;
};

TEST_F(HeadlessEndToEndTest, FirstRunWritesTheSaveSecondRunKeepsItDamageIsSetAside) {
    ASSERT_EQ(Run("--frames 1"), 0);
    ASSERT_TRUE(fs::is_regular_file(save)) << "the first run writes the first-run save";
    const std::string first = Read(save);
    auto parsed = nlohmann::ordered_json::parse(first, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << first;
    EXPECT_EQ(parsed.size(), 13u);
    EXPECT_EQ(parsed.begin().key(), "name");
    EXPECT_EQ(parsed["coins"], 1000);
    EXPECT_EQ(first.find('\n'), std::string::npos) << "written without indentation";

    ASSERT_EQ(Run("--frames 1"), 0);
    EXPECT_EQ(Read(save), first) << "a second run reads it back unchanged";

    std::ofstream(save, std::ios::trunc) << "{\"name\": \"Player_12";  // cut off mid-write by some other tool
    ASSERT_EQ(Run("--frames 1"), 0);
    EXPECT_EQ(CorruptCopies(), 1) << "the damaged file is kept aside";
    EXPECT_TRUE(nlohmann::ordered_json::parse(Read(save), nullptr, false).is_object()) << "and replaced";
}

// Left standing, the player never strikes and nobody takes the revival on
// offer when it falls: nothing is credited, and the save and the pending
// experience stay as the first run wrote them.
TEST_F(HeadlessEndToEndTest, BattleRunsHeadlessInBothModesAndItsEndIsCredited) {
    ASSERT_EQ(Run("--scene battle_scene --frames 3000 --seed 1"), 0);
    const auto prefs = nlohmann::json::parse(Read(dir / "Preferences.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("PlayerExp", -1), 0);
    const auto saved = nlohmann::json::parse(Read(save), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("coins", -1), 1000);

    EXPECT_EQ(Run("--scene battle_scene --battle-mode royale --frames 600 --seed 1"), 0);
    EXPECT_NE(Run("--scene battle_scene --battle-mode duel --frames 1"), 0);
}

// The player played through the game's input by the autopilot: it fights,
// falls, takes the revival (the house ad's video), falls again, asks for the
// doubled reward and leaves to the menu. The end credits 40 coins a kill (80
// when doubled) to the save, the menu turns the pending experience into the
// account's, and the battle goes into the records. A second battle on the
// same data adds to all three.
TEST_F(HeadlessEndToEndTest, AnAutopilotedBattleCreditsItsKillsAndTheMenuTheExperience) {
    struct Credit {
        int coins = -1;
        int pendingExp = -1;
        int accountProgress =
            -1;  // levels beyond the first, in hundred thousands, plus the level's experience
        int battles = -1;
        int mostKills = -1;
    };
    const auto credited = [&] {
        Credit c;
        const auto prefs = nlohmann::json::parse(Read(dir / "Preferences.json"), nullptr, false);
        const auto saved = nlohmann::json::parse(Read(save), nullptr, false);
        const auto records = nlohmann::json::parse(Read(dir / "Records.json"), nullptr, false);
        if (!prefs.is_object() || !saved.is_object() || !records.is_object()) return c;
        c.coins = saved.value("coins", -1);
        c.pendingExp = prefs.value("PlayerExp", -1);
        c.accountProgress =
            (saved.value("accountLevel", 1) - 1) * 100000 + saved.value("currentAccountLevelExp", 0);
        const auto deadly = records.value("deadlyBattle", nlohmann::json::object());
        c.battles = deadly.value("battles", -1);
        c.mostKills = deadly.value("mostKills", -1);
        return c;
    };
    // Ten minutes of battle time: a battle played this way lasts a few.
    ASSERT_EQ(Run("--scene battle_scene --frames 36000 --seed 1 --autopilot"), 0);
    const Credit first = credited();
    ASSERT_EQ(first.battles, 1) << "the battle ended and was recorded";
    const int kills = first.mostKills;
    EXPECT_GT(kills, 0);
    EXPECT_TRUE(first.coins - 1000 == 40 * kills || first.coins - 1000 == 80 * kills) << first.coins;
    EXPECT_EQ(first.pendingExp, 0) << "the menu took the battle's experience";
    EXPECT_GT(first.accountProgress, 0);

    ASSERT_EQ(Run("--scene battle_scene --frames 36000 --seed 2 --autopilot"), 0);
    const Credit second = credited();
    EXPECT_EQ(second.battles, 2);
    EXPECT_GT(second.coins, first.coins);
    EXPECT_GT(second.accountProgress, first.accountProgress);
    EXPECT_EQ(second.pendingExp, 0);
}

TEST_F(HeadlessEndToEndTest, SandboxScenesRunHeadless) {
    for (const char* scene : {"duel", "arena_preview", "spells"}) {
        EXPECT_EQ(Run(std::string("--scene ") + scene + " --frames 600"), 0) << scene;
    }
    EXPECT_NE(Run("--scene no_such_scene --frames 1"), 0);
}

// Advertising is made at start-up whatever scene opens first: its start-up
// reads the settings document, so a content folder without one says so; with
// --ads off the service is unsupported and the document is never read.
TEST_F(HeadlessEndToEndTest, AdvertisingStartsWithTheRunUnlessSwitchedOff) {
    const fs::path content = dir / "content";
    fs::copy("content", content, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(content / "XML" / "AdsConfigs.xml"));
    const fs::path log = dir / "log.txt";
    const std::string common = "--scene duel --frames 3 --content-dir '" + content.string() + "' ";
    for (const char* ads : {"on", "off"}) {
        SCOPED_TRACE(ads);
        ASSERT_EQ(
            std::system(("'" + std::string(QM_GAME_EXECUTABLE) + "' --headless --data-dir '" + dir.string() +
                         "' " + common + "--ads " + ads + " >'" + log.string() + "' 2>&1")
                            .c_str()),
            0);
        EXPECT_EQ(Read(log).find("no XML/AdsConfigs") != std::string::npos, std::string(ads) == "on");
    }
}

}  // namespace
}  // namespace qm
