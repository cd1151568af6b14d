/*
 * Checks how sprites are found by atlas and name, and how an atlas index written in JSON is read.
 * Lookups run against the real GUI and Icons atlases, while parsing is fed literal index texts. A
 * failure shows as an empty result plus a logged message, so the tests read both. The log and the
 * atlas cache are shared by the whole process and are reset before a test begins.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/SpriteAtlas.h"

namespace qm {
namespace {

class SpriteAtlasTest : public ::testing::Test {
protected:
    // Log entries and cached atlases outlive a test. Stale entries would break the checks for an
    // empty log, and a cached atlas could answer without its load messages appearing again.
    SpriteAtlasTest() {
        Log::SetEcho(false);
        Log::Clear();
        SpriteAtlas::ClearCache();
    }
};

TEST_F(SpriteAtlasTest, GameAtlasesAnswerByNameWithoutTheirPictures) {
    std::shared_ptr<const Sprite> frame = SpriteAtlas::FindSprite("GUI", "rarity_epic");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->atlas, "GUI");
    EXPECT_EQ(frame->texture, "UI/GUI.png");
    EXPECT_GT(frame->width, 0);
    EXPECT_LE(frame->x + frame->width, frame->textureWidth);
    // Every spell and upgrade names its icon.
    for (const char* icon :
         {"stunShot", "circularKick", "treatment", "increaseVampirismEffect", "chanceBleeding"}) {
        EXPECT_NE(SpriteAtlas::FindSprite("Icons", icon), nullptr) << icon;
    }
    EXPECT_FALSE(Log::Contains("SpriteAtlas"));
}

TEST_F(SpriteAtlasTest, UnknownNamesGiveNothingAndSaySo) {
    EXPECT_EQ(SpriteAtlas::FindSprite("Icons", "noSuchSpell"), nullptr);
    EXPECT_TRUE(Log::Contains("no sprite named 'noSuchSpell'"));
    EXPECT_EQ(SpriteAtlas::FindSprite("Portraits", "hero"), nullptr);
    EXPECT_TRUE(Log::Contains("atlas 'Portraits' is not available"));
    // A name that holds a path is refused as such, with a different message from the one for an
    // atlas that is missing.
    EXPECT_EQ(SpriteAtlas::FindSprite("../XML/MainConfigs", "x"), nullptr);
    EXPECT_TRUE(Log::Contains("is not an atlas name"));
}

struct IndexCase {
    const char* name;
    const char* index;
    bool loads;
    // Sprites kept after bad entries are dropped; not compared when the index as a whole is
    // refused.
    int sprites;
    const char* logged;  // part of the error, or nullptr when nothing is wrong
};

void PrintTo(const IndexCase& row, std::ostream* out) { *out << row.name; }

class IndexTable : public SpriteAtlasTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexTable, BadEntriesAreLeftOutWithTheirPlace) {
    const IndexCase& c = GetParam();
    std::optional<SpriteAtlas> atlas = SpriteAtlas::Parse(c.index, "Test", "UI/Test");
    ASSERT_EQ(atlas.has_value(), c.loads);
    if (atlas) {
        EXPECT_EQ(static_cast<int>(atlas->spriteNames().size()), c.sprites);
    }
    if (c.logged) {
        // back() needs a non-empty log, so the failure message falls back to an empty string.
        EXPECT_TRUE(Log::Contains(c.logged)) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    } else {
        EXPECT_TRUE(Log::Entries().empty());
    }
}

// Joins string literals at compile time, so the body must itself be a literal; left empty it gives
// an index with no sprites.
#define ATLAS(body) "{\"image\": \"T.png\", \"width\": 64, \"height\": 64, \"sprites\": [" body "]}"

// A bad entry costs just that sprite, while a bad header costs the atlas. OutsideThePicture fails
// because 40 + 32 = 72 exceeds 64, BorderWiderThanSprite because 10 + 10 = 20 exceeds 16, and
// RepeatedName drops the second entry and keeps the first.
INSTANTIATE_TEST_SUITE_P(
    Indexes, IndexTable,
    ::testing::Values(
        IndexCase{
            "Good",
            ATLAS(
                R"({"name": "a", "x": 0, "y": 0, "width": 64, "height": 32, "border": {"left": 8, "right": 8, "top": 4, "bottom": 4}})"),
            true, 1, nullptr},
        IndexCase{"OutsideThePicture", ATLAS(R"({"name": "a", "x": 40, "y": 0, "width": 32, "height": 32})"),
                  true, 0, "sprites[0] 'a': its region lies outside"},
        IndexCase{
            "BorderWiderThanSprite",
            ATLAS(
                R"({"name": "a", "x": 0, "y": 0, "width": 16, "height": 16, "border": {"left": 10, "right": 10}})"),
            true, 0, "\"border\" must hold"},
        IndexCase{
            "RepeatedName",
            ATLAS(
                R"({"name": "a", "x": 0, "y": 0, "width": 8, "height": 8}, {"name": "a", "x": 8, "y": 0, "width": 8, "height": 8})"),
            true, 1, "sprites[1] 'a': the name is already used"},
        IndexCase{"MissingField", ATLAS(R"({"name": "a", "x": 0, "width": 8, "height": 8})"), true, 0,
                  "needs \"name\""},
        IndexCase{"PictureOutsideTheFolder",
                  R"({"image": "../secret.png", "width": 8, "height": 8, "sprites": []})", false, 0,
                  "\"image\" must name"},
        IndexCase{"NoSize", R"({"image": "T.png", "sprites": []})", false, 0, "\"width\" and \"height\""},
        IndexCase{"NotJson", "{ nope", false, 0, "UI/Test"}),
    [](const ::testing::TestParamInfo<IndexCase>& row) { return std::string(row.param.name); });

// The picture's path is the index path with its last part replaced: UI/Test and T.png give
// UI/T.png.
TEST_F(SpriteAtlasTest, PictureIsNamedBesideItsIndex) {
    std::optional<SpriteAtlas> atlas = SpriteAtlas::Parse(ATLAS(), "Test", "UI/Test");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->texture(), "UI/T.png");
}

}  // namespace
}  // namespace qm
