// The command line of the game.

#include <gtest/gtest.h>

#include "app/Options.h"

namespace qm {
namespace {

// Feeds ParseOptions lists of arguments, without a program name, and checks the ParseResult that
// comes back. An accepted line leaves the error empty and its values in options; a refused one is
// recognised by a fragment of its error text, which a table of bad cases supplies to one
// parameterised test. Values are given both as the next argument and after an equals sign, so both
// forms stay covered.
TEST(OptionsTest, WindowAndScreenshotOptions) {
    const ParseResult r = ParseOptions({"--scene", "render_preview", "--screenshot=/tmp/a.png", "--frames",
                                        "3", "--width", "640", "--height=360", "--fullscreen"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.scene, "render_preview");
    EXPECT_EQ(r.options.screenshot, "/tmp/a.png");
    EXPECT_EQ(r.options.frames, 3);
    EXPECT_EQ(r.options.width, 640);
    EXPECT_EQ(r.options.height, 360);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_FALSE(r.options.headless);
}

TEST(OptionsTest, DefaultsAreA1280By720Window) {
    const ParseResult r = ParseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_TRUE(r.options.screenshot.empty());
    EXPECT_FALSE(r.options.fullscreen);
    EXPECT_TRUE(r.options.ads);
}

TEST(OptionsTest, AdsAreSwitchedOnOrOff) {
    // Ads are on by default, so only this line shows that the option is read at all; the next
    // would pass even if it were ignored.
    EXPECT_FALSE(ParseOptions({"--ads", "off"}).options.ads);
    EXPECT_TRUE(ParseOptions({"--ads=on"}).options.ads);
}

TEST(OptionsTest, ShadowsAreTheMapBlobsOrChosenByTheCrowd) {
    EXPECT_EQ(ParseOptions({}).options.shadows, "auto");
    EXPECT_EQ(ParseOptions({"--shadows", "map"}).options.shadows, "map");
    EXPECT_EQ(ParseOptions({"--shadows=blobs"}).options.shadows, "blobs");
}

TEST(OptionsTest, BattleModeChoosesBetweenTheTwoModes) {
    EXPECT_FALSE(ParseOptions({}).options.battleRoyale);
    EXPECT_FALSE(ParseOptions({"--battle-mode", "deadly"}).options.battleRoyale);
    EXPECT_TRUE(ParseOptions({"--battle-mode=royale"}).options.battleRoyale);
}

// One refused command line and a piece of the message it must produce. The piece must not be
// empty, since an empty string is found in any text, even in the empty error of an accepted line.
struct BadCase {
    std::vector<std::string> args;
    const char* errorPart;
};

class BadOptionsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptionsTest, AreRefusedWithAReason) {
    const ParseResult r = ParseOptions(GetParam().args);
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

// The cases cover a number out of range, a word for a number, a value missing at the end, an empty
// value, words outside the allowed set, and two options that exclude each other. "Royale" is
// refused where "royale" is accepted, so values are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionsTest,
    ::testing::Values(BadCase{{"--width", "0"}, "bad value '0' for --width"},
                      BadCase{{"--height", "tall"}, "bad value 'tall' for --height"},
                      BadCase{{"--width"}, "needs a value"},
                      BadCase{{"--screenshot", ""}, "bad value '' for --screenshot"},
                      BadCase{{"--ads", "no"}, "bad value 'no' for --ads"},
                      BadCase{{"--battle-mode", "Royale"}, "bad value 'Royale' for --battle-mode"},
                      BadCase{{"--shadows", "soft"}, "bad value 'soft' for --shadows"},
                      BadCase{{"--headless", "--screenshot", "x.png"}, "cannot go with --headless"}));

}  // namespace
}  // namespace qm
