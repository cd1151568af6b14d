/*
 * Checks how text and images work out what they show, without drawing anything. Markup is parsed
 * into coloured runs, a label breaks those runs into lines that fit its rectangle, and world text
 * keeps the same runs along with a size and a place in a shared list of shown meshes. Image fills
 * are checked as plain arithmetic on a rectangle. The label tests change one object step by step,
 * so a later check depends on the sizes and overflow modes set before it.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

const Color kBase = Color::white();
// These results are dereferenced while the program starts, so the name and the codes must be ones
// that Color accepts.
const Color kOrange = *Color::FromName("orange");
const Color kRed = *Color::FromHex("#ff0000");
const Color kHalfBlue = *Color::FromHex("#0000ff80");

struct RichCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> runs;
};

void PrintTo(const RichCase& row, std::ostream* out) { *out << row.name; }

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, ParsesIntoColouredRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().markup, kBase), GetParam().runs);
}

// A tag counts when its colour is known and a matching close follows; otherwise it stays in the
// text as typed. A close pairs with the nearest open tag: in InnerUnclosedOuterClosed it ends
// orange, which leaves the red tag as plain text. Neighbouring runs of one colour are joined, so
// EmptyTagPair gives a single "ab".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTable,
    ::testing::Values(
        RichCase{"Plain", "Мимо", {{"Мимо", kBase}}}, RichCase{"Empty", "", {}},
        RichCase{"NamedColour",
                 "Level <color=orange>5</color>!",
                 {{"Level ", kBase}, {"5", kOrange}, {"!", kBase}}},
        RichCase{"HexColour", "<color=#FF0000>hot</color>", {{"hot", kRed}}},
        RichCase{"HexWithAlpha", "<color=#0000ff80>sea</color>", {{"sea", kHalfBlue}}},
        RichCase{"Nested",
                 "a<color=red>b<color=orange>c</color>d</color>e",
                 {{"a", kBase}, {"b", kRed}, {"c", kOrange}, {"d", kRed}, {"e", kBase}}},
        RichCase{"AdjacentSameColourMerged", "<color=red>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
        RichCase{"UnclosedShownAsTyped", "<color=orange>5", {{"<color=orange>5", kBase}}},
        RichCase{"StrayCloseShownAsTyped", "5</color>", {{"5</color>", kBase}}},
        RichCase{"InnerUnclosedOuterClosed",
                 "<color=red>a<color=orange>b</color>",
                 {{"<color=red>a", kBase}, {"b", kOrange}}},
        RichCase{"UnknownTagShownAsTyped", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        RichCase{
            "UnknownColourShownAsTyped", "<color=banana>x</color>", {{"<color=banana>x</color>", kBase}}},
        RichCase{"ShortHexShownAsTyped", "<color=#f00>x</color>", {{"<color=#f00>x</color>", kBase}}},
        RichCase{
            "LoneAngleBrackets", "1 < 2 > 0 <color=red><3</color>", {{"1 < 2 > 0 ", kBase}, {"<3", kRed}}},
        RichCase{"EmptyTagPair", "a<color=red></color>b", {{"ab", kBase}}}),
    [](const ::testing::TestParamInfo<RichCase>& row) { return std::string(row.param.name); });

TEST_F(UiTest, LabelWrapsAtSpacesAndCutsLongWords) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "Label", {50, 100});
    Text* text = rect->gameObject().AddComponent<Text>();
    text->SetFontSize(10);  // 5 units a character with the default metrics: 10 to a line
    // Joins the runs of a line, so these checks see where lines break and not how they are
    // coloured.
    auto lineTexts = [&] {
        std::vector<std::string> lines;
        for (const Text::Line& line : text->Lines()) {
            std::string joined;
            for (const TextRun& run : line.runs) joined += run.text;
            lines.push_back(joined);
        }
        return lines;
    };
    text->SetText("hello world foo");
    // "hello world" would need 11 characters, so the break falls at the first space; "world foo"
    // fits with 9.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"hello ", "world foo"}));
    EXPECT_FLOAT_EQ(text->Lines()[0].width, 25.0f);  // the trailing space takes no width
    text->SetText("abcdefghijklmno");
    // With no space to break at, the 15 characters are cut after the tenth.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"abcdefghij", "klmno"}));
    text->SetText("ряд\r\nряд");
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"ряд", "ряд"}));
    // Three characters of 5 units, though these letters take two bytes each in UTF-8. The carriage
    // return and line feed above count as one break.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 15.0f);

    // Colours survive the break; lines beyond the height are dropped.
    text->SetText("<color=red>aaaaaaa bbb</color> ccccc");
    std::vector<Text::Line> lines = text->Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Seven letters, a space and "bbb" make 11 characters, so "bbb" moves to the second line and
    // keeps the red that was opened on the first.
    EXPECT_EQ(lines[1].runs, (std::vector<TextRun>{{"bbb", kRed}, {" ccccc", kBase}}));
    // The width stays at 50, while a height of 13 leaves room for just one line of size 10.
    rect->SetSizeDelta({50, 13});
    EXPECT_EQ(text->Lines().size(), 1u);
    text->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    EXPECT_EQ(text->Lines().size(), 2u);
    // Without wrapping the whole text becomes a single line, however wide.
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(text->Lines().size(), 1u);
}

// The world's text is drawn from this list, never from a search of the scene.
TEST(TextMeshTest, ListedWhileShownInTheOrderShown) {
    HeadlessWorld world;
    auto listed = [] {
        std::vector<std::string> texts;
        TextMesh::allEnabled().ForEach([&](const TextMesh& mesh) { texts.push_back(mesh.text()); });
        return texts;
    };
    TextMesh* first = world.Create()->AddComponent<TextMesh>("1");
    TextMesh* second = world.Create()->AddComponent<TextMesh>("2");
    // This disabled mesh and the one on the template below must both stay off the list.
    world.Create()->AddComponent<TextMesh>("3")->SetEnabled(false);
    world.scene->CreateTemplate("T")->AddComponent<TextMesh>("template");
    EXPECT_EQ(listed(), (std::vector<std::string>{"1", "2"}));
    // Hiding the object and destroying the component are two separate ways off the list; showing
    // the object again later puts the first mesh back.
    first->gameObject().SetActive(false);
    Object::DestroyImmediate(second);
    EXPECT_TRUE(listed().empty());
    first->gameObject().SetActive(true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"1"}));
}

TEST(TextMeshTest, WorldTextCarriesColourRunsAndSize) {
    TextMesh popup("<color=#ff0000>-12</color>");
    popup.SetFontSize(7);
    popup.SetCharacterSize(0.5f);
    EXPECT_EQ(popup.visibleText(), "-12");
    EXPECT_EQ(popup.runs(), (std::vector<TextRun>{{"-12", kRed}}));
    // Character size 0.5 gives 0.05 world units per font unit, and 7 * 0.05 = 0.35.
    EXPECT_FLOAT_EQ(popup.worldUnitsPerFontUnit() * static_cast<float>(popup.fontSize()), 0.35f);
    popup.SetFontSize(-3);
    EXPECT_EQ(popup.fontSize(), 1);
}

struct FillCase {
    float given;
    float kept;
};

// NaN compares false with any bound, so an ordinary clamp could let it through; here it has to end
// as 0, and infinity as 1.
TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    const FillCase cases[] = {{-0.5f, 0.0f},
                              {0.0f, 0.0f},
                              {0.3f, 0.3f},
                              {1.0f, 1.0f},
                              {1.7f, 1.0f},
                              {std::numeric_limits<float>::infinity(), 1.0f},
                              {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Image image;
    for (const FillCase& c : cases) {
        image.SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << c.given;
    }
}

TEST(ImageTest, LinearFillsShowTheirPartFromTheOrigin) {
    Image bar;
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.25f);
    Rect area{-50, -10, 100, 20};
    // A quarter of the width 100 is 25, measured from the left edge at -50.
    EXPECT_EQ(bar.FilledPart(area), (Rect{-50, -10, 25, 20}));
    bar.SetFillOrigin(1);
    // Origin 1 fills from the right, so the part starts at -50 + 100 - 25 = 25.
    EXPECT_EQ(bar.FilledPart(area), (Rect{25, -10, 25, 20}));
    bar.SetFillMethod(Image::FillMethod::Vertical);
    bar.SetFillOrigin(0);
    // A quarter of the height 20 is 5, measured from y -10.
    EXPECT_EQ(bar.FilledPart(area), (Rect{-50, -10, 100, 5}));
    bar.SetFillOrigin(9);  // vertical fills have two origins
    EXPECT_EQ(bar.fillOrigin(), 1);
    // A simple image ignores the fill amount, which is still 0.25, and shows the whole area.
    bar.SetType(Image::Type::Simple);
    EXPECT_EQ(bar.FilledPart(area), area);
}

}  // namespace
}  // namespace qm::testing
