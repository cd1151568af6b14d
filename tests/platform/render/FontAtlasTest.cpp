// FreeType glyphs rasterised into the atlas on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <numeric>

#include "platform/core/Log.h"
#include "platform/render/FontAtlas.h"

namespace qm {
namespace {

// Counts the pixels of a glyph's rectangle that are more than half inked; each comparison adds 0
// or 1. The atlas is one row-major sheet kSize wide, so a row starts at y * kSize. A blank glyph
// has no pixels and gives 0.
int Coverage(const FontAtlas& atlas, const FontAtlas::Glyph& g) {
    int sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x)
            sum +=
                atlas.pixels()[static_cast<std::size_t>(y) * FontAtlas::kSize + static_cast<std::size_t>(x)] >
                128;
    }
    return sum;
}

// The atlas is a member, so each test starts with an empty one. It is built before SetUp runs,
// which means Log::Clear also drops anything its construction logged and later counts cover the
// test alone.
class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        ASSERT_TRUE(atlas.ok()) << "the DejaVu Sans font (fonts-dejavu-core) is needed";
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, DrawsLatinAndCyrillicLettersWithInk) {
    for (char32_t c : {U'A', U'g', U'Ж', U'я', U'Й'}) {
        const FontAtlas::Glyph* g = atlas.GetGlyph(c, 32);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->width, 5) << static_cast<unsigned>(c);
        EXPECT_GT(g->height, 5) << static_cast<unsigned>(c);
        EXPECT_GT(Coverage(atlas, *g), 20) << static_cast<unsigned>(c);
        EXPECT_GT(atlas.Advance(c, 32.0f), 10.0f);
    }
    // A descender reaches below the baseline; a capital does not.
    const auto* g = atlas.GetGlyph(U'g', 32);
    // bearingY is the height of the raster's top above the baseline. A raster taller than that
    // extends below the baseline; an equal height means it ends exactly on it.
    EXPECT_LT(g->bearingY, g->height);
    const auto* a = atlas.GetGlyph(U'A', 32);
    EXPECT_EQ(a->bearingY, a->height);
    // New glyphs must widen the dirty range, the rows still to be uploaded; an empty range has top
    // equal to bottom.
    EXPECT_GT(atlas.dirtyBottom(), atlas.dirtyTop());
}

// A glyph's rim is its silhouette grown by the outline all round: it lies
// under every inked pixel of the glyph, the hole of an "o" included, and
// reaches that far beyond it.
TEST_F(FontAtlasTest, AnOutlinedGlyphIsTheGlyphGrownAllRound) {
    for (char32_t c : {U'o', U'7', U'Ж'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const FontAtlas::Glyph plain = *atlas.GetGlyph(c, 40);
        const FontAtlas::Glyph* rim = atlas.GetGlyph(c, 40, 3);
        ASSERT_NE(rim, nullptr);
        // An outline of 3 adds 3 pixels on either side, so 6 in each dimension, while the origin
        // moves 3 left and 3 up. The tolerances allow for rounding to whole pixels.
        EXPECT_NEAR(rim->width, plain.width + 6, 2);
        EXPECT_NEAR(rim->height, plain.height + 6, 2);
        EXPECT_NEAR(rim->bearingX, plain.bearingX - 3, 1);
        EXPECT_NEAR(rim->bearingY, plain.bearingY + 3, 1);
        int uncovered = 0;
        auto at = [&](const FontAtlas::Glyph& g, int x, int y) {
            // Points outside the raster read as no ink, so a glyph pixel that falls beyond the
            // rim's raster is counted as uncovered instead of reading a neighbouring glyph.
            if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
            return static_cast<int>(atlas.pixels()[static_cast<std::size_t>(g.y + y) * FontAtlas::kSize +
                                                   static_cast<std::size_t>(g.x + x)]);
        };
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                // Skips the faint antialiased fringe; only pixels at least half inked must be
                // backed by the rim.
                if (at(plain, x, y) < 128) continue;
                // The same point of the picture in the rim's raster.
                const int rx = x + plain.bearingX - rim->bearingX, ry = y + rim->bearingY - plain.bearingY;
                // Both rasters are aligned by their bearings. With bearingX 2 for the glyph and -1
                // for the rim, column 0 of the glyph is column 3 of the rim. The rim has to be
                // almost solid there, or the background would show through beneath the letter.
                uncovered += at(*rim, rx, ry) < 250;
            }
        }
        EXPECT_EQ(uncovered, 0);
        EXPECT_GT(Coverage(atlas, *rim), Coverage(atlas, plain) * 3 / 2);
    }
}

TEST_F(FontAtlasTest, GlyphsAreMadeOncePerSizeAndPackedApart) {
    const auto* small = atlas.GetGlyph(U'W', 12);
    const auto* again = atlas.GetGlyph(U'W', 12);
    // The same pointer means the same stored glyph, not an equal one made twice.
    EXPECT_EQ(small, again);
    const auto* big = atlas.GetGlyph(U'W', 48);
    // The size is four times larger; asking for just over three leaves room for rounding to
    // pixels.
    EXPECT_GT(big->width, small->width * 3);
    EXPECT_EQ(atlas.glyphCount(), 2u);
    // Two rectangles share pixels only if they overlap on both axes, hence all four comparisons.
    const bool overlap = small->x < big->x + big->width && big->x < small->x + small->width &&
                         small->y < big->y + big->height && big->y < small->y + small->height;
    EXPECT_FALSE(overlap);
    atlas.MarkClean();
    // This glyph already exists, so the lookup must leave the range emptied by MarkClean as it is.
    atlas.GetGlyph(U'W', 48);
    EXPECT_EQ(atlas.dirtyTop(), atlas.dirtyBottom()) << "nothing new to upload";
}

TEST_F(FontAtlasTest, MetricsScaleLinearlyAndBlanksAdvance) {
    EXPECT_NEAR(atlas.Advance(U'm', 40.0f), 2.0f * atlas.Advance(U'm', 20.0f), 1e-4f);
    EXPECT_NEAR(atlas.LineHeight(30.0f), 3.0f * atlas.LineHeight(10.0f), 1e-4f);
    EXPECT_GT(atlas.LineHeight(20.0f), atlas.Ascender(20.0f));
    const auto* space = atlas.GetGlyph(U' ', 20);
    // A blank is a valid glyph of width 0. Null is kept for a glyph that could not be provided, so
    // callers can tell the two apart.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(atlas.Advance(U' ', 20.0f), 3.0f);
}

TEST_F(FontAtlasTest, AMissingCharacterIsDrawnAsAQuestionMark) {
    const char32_t missing = 0x10FFFD;  // private use: no font has it
    EXPECT_FLOAT_EQ(atlas.Advance(missing, 20.0f), atlas.Advance(U'?', 20.0f));
    const auto* g = atlas.GetGlyph(missing, 20);
    const auto* q = atlas.GetGlyph(U'?', 20);
    ASSERT_TRUE(g && q);
    EXPECT_EQ(g->width, q->width);
    // Ink is compared by amount, since the two glyphs need not occupy the same place in the atlas.
    EXPECT_EQ(Coverage(atlas, *g), Coverage(atlas, *q));
}

TEST_F(FontAtlasTest, AFullAtlasRefusesUntilTheNextFrameThenStartsAgain) {
    int made = 0;
    const FontAtlas::Glyph* last = nullptr;
    // The remainder picks the letter and the quotient the size, so no pair repeats and each call
    // needs new room: c = 65 gives 'N' at 102 pixels, c = 78 gives 'A' at 103. The loop ends at
    // the first null, or after 2000 tries if the atlas never fills.
    for (char32_t c = U'A';
         c < U'A' + 2000 && (last = atlas.GetGlyph(c % 26 + U'A', 100 + static_cast<int>(c) / 26)); ++c)
        ++made;
    ASSERT_EQ(last, nullptr) << "the atlas never filled";
    EXPECT_GT(made, 20);
    EXPECT_EQ(Log::Count("glyph atlas is full"), 1);
    EXPECT_EQ(atlas.GetGlyph(U'x', 16), nullptr) << "no room until the frame ends";
    // Space is reclaimed here and not inside GetGlyph. The reset discards all glyphs, so pointers
    // obtained earlier must not be used afterwards.
    atlas.BeginFrame();
    EXPECT_EQ(atlas.resets(), 1);
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_NE(atlas.GetGlyph(U'x', 16), nullptr);
}

// A name over a fighter walking toward the camera passes through every
// on-screen height; its raster sizes step, so the atlas is not filled with
// one copy of each letter per pixel of height.
TEST(FontAtlasSizes, WorldTextSizesStepAndNeverDrawSmallerThanShown) {
    std::set<int> used;
    int previous = 0;
    for (float shown = 1.0f; shown <= 200.0f; shown += 0.05f) {
        const int size = FontAtlas::SteppedPixelSize(shown);
        used.insert(size);
        // Text that grows on screen must never switch to a smaller raster.
        EXPECT_GE(size, previous) << shown;
        previous = size;
        // Outside 4 to 160 the size is clamped, so closeness to the shown height is checked only
        // between those limits.
        if (shown >= 4.0f && shown <= 160.0f) {
            EXPECT_GE(static_cast<float>(size), shown - 0.25f) << "drawn from at least the height shown";
            // A step may overshoot by 13% plus one pixel: text shown at 100 is drawn from 114 at
            // most.
            EXPECT_LE(static_cast<float>(size), shown * 1.13f + 1.0f) << shown;
        }
    }
    EXPECT_EQ(*used.begin(), 4);
    EXPECT_EQ(*used.rbegin(), 160);
    // One raster for each whole size from 4 to 160 would make 157.
    EXPECT_LE(used.size(), 40u) << "instead of 157";
    // NaN fails every ordered comparison and has no defined conversion to int, so it needs a
    // definite answer: the smallest size.
    EXPECT_EQ(FontAtlas::SteppedPixelSize(std::nanf("")), 4);
}

TEST(FontAtlasMissingFontTest, IsLoggedAndDrawsNothing) {
    Log::SetEcho(false);
    Log::Clear();
    FontAtlas atlas("/nonexistent/font.ttf");
    EXPECT_FALSE(atlas.ok());
    EXPECT_TRUE(Log::Contains("/nonexistent/font.ttf"));
    EXPECT_EQ(atlas.GetGlyph(U'A', 20), nullptr);
    // Without a font the advance is still a usable width, here half the pixel size, so text keeps
    // its extent although nothing is drawn.
    EXPECT_FLOAT_EQ(atlas.Advance(U'A', 20.0f), 10.0f);
}

}  // namespace
}  // namespace qm
