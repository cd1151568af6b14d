// The kill feed's line as the battle clones it: its names and colours, its
// place at the end of the feed, the hold, the fade and its removal.
#include <gtest/gtest.h>

#include <vector>

#include "framework/GameAssets.h"
#include "overlay/CombatUI.h"
#include "overlay/MurderReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "scenes/KillFeedTemplate.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// An overlay with its feed and the battle's line template.
struct FeedWorld : testing::HeadlessWorld {
    CombatUI* ui = nullptr;
    GameObject* feed = nullptr;
    GameObject* line = nullptr;

    // Sets up both ends of CombatUI::MurderReport: killList is where a line ends up, and
    // GameAssets::mrderReport is the template it is cloned from.
    FeedWorld() {
        Canvas* canvas = CreateOverlayCanvas(*scene, "Overlay", {1280.0f, 720.0f}, 0.5f);
        ui = canvas->gameObject().AddComponent<CombatUI>();
        feed = &CreateUiObject(canvas->gameObject(), "KillList", {400.0f, 200.0f})->gameObject();
        feed->AddComponent<VerticalLayoutGroup>();
        ui->killList = feed;
        auto* assets = Create("GameAssets")->AddComponent<GameAssets>();
        line = CreateKillFeedTemplate(*scene);
        // The asset and `line` are the same object, so a test that edits `line` changes what later
        // clones start from.
        assets->mrderReport = line;
    }

    /// The feed's lines, oldest first.
    std::vector<MurderReport*> Lines() const {
        std::vector<MurderReport*> lines;
        // The order of the children gives the order of the lines, and children without a
        // MurderReport are skipped. A line just made is not counted until its first frame has
        // moved it here.
        for (Transform* child : feed->transform().children()) {
            if (auto* report = child->gameObject().GetComponent<MurderReport>()) lines.push_back(report);
        }
        return lines;
    }
    // Read from the template, so an index drawn for a clone can be looked up here.
    const std::vector<Color>& palette() const { return line->GetComponent<MurderReport>()->colorMas; }
};

// The killer's name stands for the whole line; the fade test compares the other two parts with it.
float Alpha(const MurderReport& report) { return report.KillerName->color().a; }

TEST(KillFeedTest, ALineHoldsOneSecondFadesOverItsTimerAndIsGone) {
    FeedWorld w;
    // Taken from the template, so the expected times below follow its value. It must be above zero
    // because the fade's step is divided by it.
    const float fade = w.line->GetComponent<MurderReport>()->timer;
    ASSERT_GT(fade, 0.0f);
    w.ui->MurderReport("Ghost_77", "Болотник");

    // Cloned at the origin, not yet in the feed.
    ASSERT_TRUE(w.Lines().empty());
    MurderReport* report = nullptr;
    // Lines() looks only under the feed, so the new clone has to be searched for among the scene's
    // roots.
    for (GameObject* root : w.scene->GetRootGameObjects()) {
        if (auto* found = root->GetComponent<MurderReport>()) report = found;
    }
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->transform().position(), Vector3::zero());
    EXPECT_FLOAT_EQ(report->showTimeLeft(), 1.0f);
    EXPECT_EQ(report->KillerName->text(), "Ghost_77");
    EXPECT_EQ(report->DeadName->text(), "Болотник");
    // The handle turns false once the line is destroyed, which the raw pointer cannot show.
    const Ref<MurderReport> handle = report;

    w.Step();
    ASSERT_EQ(w.Lines(), std::vector<MurderReport*>{report}) << "its first frame puts it in the feed";
    EXPECT_FLOAT_EQ(report->fadeTimeLeft(), fade);

    const Color killerColour = report->KillerName->color();
    // Starts at 1 for the step already run above. Each pass steps once and then counts, so on
    // leaving the loop `frame` equals the steps run since the line was made.
    int frame = 1;
    for (; report->showTimeLeft() > 0.0f; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(report->KillerName->color(), killerColour) << "nothing changes while it holds";
        EXPECT_EQ(report->SkullImage->color().a, 1.0f);
        w.Step();
    }
    EXPECT_NEAR(frame * testing::HeadlessWorld::kFrame, 1.0f, 1.5f * testing::HeadlessWorld::kFrame);

    // The fade: the three parts share one alpha, from 1 in its first frame
    // falling by a frame's share of the timer.
    float previous = 1.0f + testing::HeadlessWorld::kFrame / fade;
    while (handle) {
        w.Step();
        ++frame;
        // The step may have removed the line, so the handle is checked again before `report` is
        // read.
        if (!handle) break;
        SCOPED_TRACE(frame);
        const float alpha = Alpha(*report);
        EXPECT_EQ(report->SkullImage->color().a, alpha);
        EXPECT_EQ(report->DeadName->color().a, alpha);
        EXPECT_EQ(report->KillerName->color().r, killerColour.r) << "the colour keeps its red, green, blue";
        EXPECT_NEAR(previous - alpha, testing::HeadlessWorld::kFrame / fade, 1e-4f);
        previous = alpha;
        // Ends the loop with a failure if the line is never removed.
        ASSERT_LT(frame, 1000);
    }
    EXPECT_NEAR(frame * testing::HeadlessWorld::kFrame, fade + 1.0f, 1.5f * testing::HeadlessWorld::kFrame)
        << "removed timer + 1 s after it was made";
    // `previous` holds the last alpha seen before the removal.
    EXPECT_LT(previous, 0.05f) << "the removal ends a fade that has all but finished";
    EXPECT_TRUE(w.Lines().empty());
}

TEST(KillFeedTest, EachNameDrawsItsOwnColourFromThePalette) {
    struct Case {
        int killer;
        int dead;
    };
    // The pairs cover both names on one colour, two different colours, and the first index
    // together with index 6, which is why the palette needs at least seven entries.
    for (const Case c : {Case{3, 3}, Case{1, 5}, Case{0, 6}}) {
        SCOPED_TRACE(c.killer * 10 + c.dead);
        FeedWorld w;
        const int count = static_cast<int>(w.palette().size());
        ASSERT_GE(count, 7);
        // Raw values chosen so that a draw from 0 up to `count` lands on the wanted index, the
        // killer's first and the dead one's second.
        std::vector<std::uint32_t> draws = {Random::RawFor(c.killer, 0, count),
                                            Random::RawFor(c.dead, 0, count)};
        std::size_t next = 0;
        {
            // The scripted source covers just this call, so the later step does not use it. The
            // index wraps, so a third draw would repeat a value instead of reading past the end,
            // and the count below would show it.
            Random::ScopedSource scripted([&] { return draws[next++ % draws.size()]; });
            w.ui->MurderReport("Mudlark", "Kestrel");
        }
        EXPECT_EQ(next, 2u) << "two independent draws";
        w.Step();
        ASSERT_EQ(w.Lines().size(), 1u);
        const MurderReport& report = *w.Lines()[0];
        EXPECT_EQ(report.KillerName->color(), w.palette()[static_cast<std::size_t>(c.killer)]);
        EXPECT_EQ(report.DeadName->color(), w.palette()[static_cast<std::size_t>(c.dead)]);
    }
}

TEST(KillFeedTest, LinesStackInOrderAndLeaveOnTheirOwnTime) {
    FeedWorld w;
    w.ui->MurderReport("A", "B");
    // Puts the first line half a second ahead, long enough for it to have joined the feed.
    w.StepSeconds(0.5f);
    w.ui->MurderReport("C", "D");
    w.Step();
    std::vector<MurderReport*> lines = w.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->KillerName->text(), "A");
    EXPECT_EQ(lines[1]->KillerName->text(), "C");
    EXPECT_LT(lines[1]->GetComponent<RectTransform>()->placement().origin.y,
              lines[0]->GetComponent<RectTransform>()->placement().origin.y)
        << "the feed's layout puts the newer line below";
    // The first line is now about 2.6 s old and gone, the second about 2.1 s old and still fading.
    // Another 0.5 s brings the second to the same 2.6 s.
    w.StepSeconds(2.1f);  // 2.6 s after the first line
    lines = w.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->KillerName->text(), "C");
    w.StepSeconds(0.5f);
    EXPECT_TRUE(w.Lines().empty());
}

TEST(KillFeedTest, AnEmptyPaletteKeepsTheTemplatesColoursAndSaysSo) {
    FeedWorld w;
    auto* original = w.line->GetComponent<MurderReport>();
    // Cleared on the template before the call, so the clone starts with no palette and there is
    // nothing to draw from.
    original->colorMas.clear();
    original->KillerName->SetColor(Color::FromBytes(10, 20, 30));
    w.ui->MurderReport("Pike.88", "Loon");
    w.Step();
    ASSERT_EQ(w.Lines().size(), 1u);
    EXPECT_EQ(w.Lines()[0]->KillerName->color(), Color::FromBytes(10, 20, 30));
    EXPECT_TRUE(Log::Contains("colorMas is empty"));
}

}  // namespace
}  // namespace qm
