// The real game under a window, played through SDL's own event queue: from
// the menu into the equipment window, a purchase worn, the language switched,
// into the battle and back; after a restart the piece is still worn and the
// menu speaks English.
#include <gtest/gtest.h>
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

// Plays the game executable in a real window by writing step scripts to files and passing them on
// the command line, then judges each run by its exit code and by the save it leaves. The two plays
// of the first test share one data folder, which is how the second sees the purchase and the
// language of the first. Without a non-empty DISPLAY the tests skip themselves. The folder carries
// the process id and is removed after each test.
bool HaveDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

class MenuEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_menu_e2e_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    int Play(const std::string& name, const std::string& script) const {
        const fs::path file = dir / (name + ".txt");
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the game starts.
        std::ofstream(file) << script;
        return test::RunGame("--width 1280 --height 720 --data-dir '" + (dir / "data").string() +
                             "' --input-script '" + file.string() + "'");
    }
    nlohmann::json Save() const {
        std::ifstream in(dir / "data" / "Quillmarsh.json");
        std::stringstream text;
        text << in.rdbuf();
        // A missing or damaged save gives a discarded value instead of an exception; the caller
        // has to check is_object before indexing.
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    fs::path dir;
};

TEST_F(MenuEndToEndTest, BuyAndWearAPieceSwitchToEnglishGoToBattleAndBackThenRestart) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the run needs a window (CI runs under Xvfb)";
    // A rank-4 account in Russian with 1000 coins: the leather cap (800) is for sale.
    const nlohmann::json seed = {{"name", "Heron"}, {"language", "RU"}, {"coins", 1000}, {"accountLevel", 4}};
    std::ofstream(dir / "data" / "Quillmarsh.json") << seed.dump();

    ASSERT_EQ(Play("first", R"(# menu -> equipment -> buy and wear the cap
wait 3
expect-text ToBattleButton/Label В бой!
click EquipmentButton
wait 65
click ItemElement2
click BuyButton
click EquipButton
expect-text ValueCriticalChance 6%
click EquipmentWindow/EquipmentPanel/BackButton
wait 3
# English, through the settings
click OptionsButton
click ToggleLanguageEN
wait 3
expect-text ToBattleButton/Label To battle!
# into the battle and back
click ToBattleButton
click PlayButton
until-scene battle_scene
wait 10
key Escape
until-shown ExitBattleWindow
click Leave
until-shown WinWindow
click ExitToMenu
until-scene starting_scene
wait 3
quit
)"),
              0);
    const nlohmann::json after = Save();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["equipmentHelmet"], 21);
    // The upgrade levels are indexed by item id, so 21 is the same number the helmet slot holds.
    EXPECT_EQ(after["upgradeItemLvl"][21], 1);
    // 1000 seeded coins less 800 for the cap.
    EXPECT_EQ(after["coins"], 200);
    EXPECT_EQ(after["language"], "EN");

    // Nothing is seeded again, so the English label, the 6% and the 200 coins must come from the
    // save the first play left.
    ASSERT_EQ(Play("second", R"(wait 3
expect-text ToBattleButton/Label To battle!
expect-text ValueCriticalChance 6%
expect-text Coins 200
quit
)"),
              0);
}

TEST_F(MenuEndToEndTest, AScriptStepThatCannotBeDoneFailsTheRun) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the run needs a window (CI runs under Xvfb)";
    EXPECT_EQ(Play("missing", "wait 2\nclick NoSuchButton\nquit\n"), 3);
    EXPECT_EQ(Play("wrong", "wait 2\nexpect-text Coins 999999\nquit\n"), 3);
    // A script with an unknown command exits with 2, apart from the 3 of a step that was
    // understood but could not be met.
    EXPECT_EQ(Play("garbled", "jump 3\n"), 2);
}

}  // namespace
}  // namespace qm
