// The real game executable, run as a player or a script would run it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunGame.h"
#include "platform/render/Bitmap.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using test::RunGame;

bool HaveDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

class ScreenshotEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_app_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        shot = (dir / "preview.png").string();
        dataDir = "--data-dir '" + (dir / "data").string() + "'";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string shot;
    std::string dataDir;
};

TEST_F(ScreenshotEndToEndTest, PreviewSceneIsDrawnToAPng) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the screenshot needs a window (CI runs under Xvfb)";
    ASSERT_EQ(RunGame("--scene render_preview --width 480 --height 270 --frames 3 --screenshot '" + shot +
                      "' " + dataDir),
              0);
    const auto image = ReadPng(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 480);
    EXPECT_EQ(image->height, 270);
    // The preview's sky at the top, its green floor at the bottom.
    const Color sky = image->GetPixel(470, 40);  // right of the title panel, above the floor
    EXPECT_NEAR(sky.r * 255.0f, 128.0f, 2.0f);
    EXPECT_NEAR(sky.g * 255.0f, 170.0f, 2.0f);
    EXPECT_NEAR(sky.b * 255.0f, 214.0f, 2.0f);
    const Color floor = image->GetPixel(240, 266);
    EXPECT_GT(floor.g, floor.r);
    EXPECT_GT(floor.g, floor.b);
    // Something stands on the floor: not every pixel of the middle row is floor or sky.
    int other = 0;
    for (int x = 0; x < image->width; ++x) {
        const Color c = image->GetPixel(x, 150);
        if (!(c.g > c.r && c.g > c.b)) ++other;
    }
    EXPECT_GT(other, 10);
}

TEST_F(ScreenshotEndToEndTest, SameSeedAndFramesGiveTheSamePicture) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the screenshot needs a window (CI runs under Xvfb)";
    const std::string second = (dir / "again.png").string();
    ASSERT_EQ(RunGame("--scene render_preview --width 320 --height 180 --frames 20 --screenshot '" + shot +
                      "' " + dataDir),
              0);
    ASSERT_EQ(RunGame("--scene render_preview --width 320 --height 180 --frames 20 --screenshot '" + second +
                      "' " + dataDir),
              0);
    const auto a = ReadPng(shot), b = ReadPng(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rgba, b->rgba);
    ASSERT_EQ(RunGame("--scene render_preview --width 320 --height 180 --frames 80 --screenshot '" + second +
                      "' " + dataDir),
              0);
    const auto later = ReadPng(second);
    ASSERT_TRUE(later);
    EXPECT_NE(a->rgba, later->rgba) << "the fighters' ring turns as frames pass";
}

// The spells sandbox in the window, played by a script: the same round with
// the frost explosion learned, once pressed four frames before the picture
// and once never pressed. Only the pressed one shows the icy burst.
TEST_F(ScreenshotEndToEndTest, TheSpellsSandboxShowsASpellPressedByItsScript) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the screenshot needs a window (CI runs under Xvfb)";
    auto icy = [](Color c) { return c.b > 0.8f && c.g > 0.75f && c.r > 0.55f && c.b > c.r + 0.1f; };
    // Icy pixels of `picture` around the player, in the middle of the screen,
    // where `other` has none.
    auto icyOnlyIn = [&](const Bitmap& picture, const Bitmap& other) {
        int count = 0;
        for (int y = picture.height * 3 / 10; y < picture.height * 3 / 4; ++y) {
            for (int x = picture.width * 7 / 20; x < picture.width * 13 / 20; ++x) {
                count += icy(picture.GetPixel(x, y)) && !icy(other.GetPixel(x, y));
            }
        }
        return count;
    };
    const std::string pressedShot = (dir / "pressed.png").string();
    const std::string command = "--scene spells --seed 3 --width 640 --height 360 --frames 304 " + dataDir;
    {
        test::ScopedEnv plan("QM_SPELLS_PLAY", "frostExplosion@300");
        ASSERT_EQ(RunGame(command + " --screenshot '" + pressedShot + "'"), 0);
    }
    {
        test::ScopedEnv plan("QM_SPELLS_PLAY", "frostExplosion");
        ASSERT_EQ(RunGame(command + " --screenshot '" + shot + "'"), 0);
    }
    const auto pressed = ReadPng(pressedShot), unpressed = ReadPng(shot);
    ASSERT_TRUE(pressed && unpressed);
    const int burst = icyOnlyIn(*pressed, *unpressed);
    const int without = icyOnlyIn(*unpressed, *pressed);
    EXPECT_GT(burst, 300);
    EXPECT_GT(burst, 5 * without) << without;
}

TEST_F(ScreenshotEndToEndTest, FailuresAreReportedByTheExitCode) {
    EXPECT_EQ(RunGame("--scene no_such_scene --headless --frames 1 " + dataDir), 1);
    EXPECT_EQ(RunGame("--headless --screenshot x.png"), 2);
    EXPECT_EQ(RunGame("--width 5"), 2);
    EXPECT_EQ(RunGame("--scene render_preview --headless --frames 10 " + dataDir), 0);
    if (HaveDisplay()) {
        EXPECT_NE(RunGame("--scene render_preview --frames 1 --screenshot /nonexistent-dir/x.png " + dataDir),
                  0);
    }
}

}  // namespace
}  // namespace qm
