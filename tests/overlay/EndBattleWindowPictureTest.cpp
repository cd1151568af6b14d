// The end-of-battle window as the battle scene builds it, drawn by the real
// renderer over the battle: the battle dimmed around it, its numbers and
// learned spells drawn, the x2 control gone once used, and every label of
// the three battle windows fitting its place in both languages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "localization/TextLocalization.h"
#include "overlay/SkillButton.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BattleWindowsRig.h"
#include "support/IconMatch.h"

namespace qm {
namespace {

const Color kSky = Color::FromBytes(120, 190, 230);

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Difference(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class EndBattleWindowPictureTest : public testing::GlWorld,
                                   public ::testing::WithParamInterface<const char*> {
protected:
    EndBattleWindowPictureTest() : GlWorld(1280, 720) {}

    /// The overlay and its windows in the parameter's language over a plain
    /// sky; two spells learned; one frame drawn, so that the labels are filled.
    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(kSky);
        rig = std::make_unique<testing::BattleWindowsRig>(*scene, GetParam());
        rig->choices->skillButtonsMas[0]->LoadSkill(rig->player, Spells::frostExplosion);
        rig->choices->skillButtonsMas[1]->LoadSkill(rig->player, Spells::berserk);
        Frame();
    }
    void TearDown() override {
        rig.reset();
        GlWorld::TearDown();
    }

    /// The battle ended with three kills after 75.4 s of the endless mode,
    /// filled as the battle manager fills it; the frame drawn.
    Bitmap EndTheBattle() {
        rig->battle->EndBattle();
        EndBattleWindow& end = *rig->windows.endBattle;
        end.EndRevardResult(120, 60, 0);
        end.EndSkillList();
        end.EndCountKill(3);
        end.EndBattleInfo(EndBattleWindow::kDeadlyBattle, 75.4f);
        return Frame();
    }

    static Color At(const Bitmap& picture, float x, float y) {
        return picture.GetPixel(static_cast<int>(x), picture.height - 1 - static_cast<int>(y));
    }
    static Rect ScreenRectOf(const Component& widget) {
        return widget.GetComponent<RectTransform>()->screenRect();
    }
    static int Changed(const Bitmap& a, const Bitmap& b, Rect rect) {
        int count = 0;
        for (float y = rect.yMin(); y < rect.yMax(); y += 1.0f) {
            for (float x = rect.xMin(); x < rect.xMax(); x += 1.0f)
                count += Difference(At(a, x, y), At(b, x, y)) > 0.1f;
        }
        return count;
    }
    /// Pixels of `label` drawn by its letters: the frame with it against one without.
    int Ink(Text& label) {
        label.SetEnabled(false);
        const Bitmap without = Frame();
        label.SetEnabled(true);
        return Changed(without, Frame(), ScreenRectOf(label));
    }

    std::unique_ptr<testing::BattleWindowsRig> rig;
};

TEST_P(EndBattleWindowPictureTest, DimsTheBattleAndShowsTheRewardsSpellsAndTime) {
    if (IsSkipped() || HasFatalFailure()) return;
    const Bitmap battle = Frame();
    const Bitmap ended = EndTheBattle();
    EndBattleWindow& end = *rig->windows.endBattle;

    // Outside the panel the battle shows through, darker; inside, the panel.
    const Rect panel = ScreenRectOf(*rig->Find("WinWindow/Panel")->GetComponent<Image>());
    const float gapBelow = panel.yMin() / 2.0f;
    ASSERT_GT(gapBelow, 4.0f);
    const Color before = At(battle, 640.0f, gapBelow), after = At(ended, 640.0f, gapBelow);
    EXPECT_LT(Luminance(after), Luminance(before) * 0.6f) << "dimmed";
    EXPECT_GT(Luminance(after), 0.05f) << "but not hidden";
    EXPECT_GT(Difference(At(ended, panel.center().x - panel.width * 0.45f, panel.center().y), kSky), 0.5f)
        << "the panel covers the middle";

    EXPECT_EQ(end.playTimer->text(), "0:1:15");
    for (Text* number :
         {end.countCoins.Get(), end.countExp.Get(), end.countKill.Get(), end.playTimer.Get()}) {
        SCOPED_TRACE(number->text());
        EXPECT_GT(Ink(*number), 30) << "the number is drawn";
    }

    // The two learned spells, side by side inside the panel; the third slot is not there.
    ASSERT_FALSE(end.endSkillObj[2]->activeSelf());
    const testing::IconMatch match;
    ASSERT_TRUE(match.ok());
    std::vector<std::string> spells(Spells::kNames.begin(), Spells::kNames.end());
    const char* learned[] = {"frostExplosion", "berserk"};
    Rect slots[2];
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Image& icon = *end.endSkillMass[i].Get();
        slots[i] = ScreenRectOf(icon);
        EXPECT_EQ(match.Closest(ended, slots[i], spells), learned[i])
            << "the slot shows its spell's own icon";
        EXPECT_TRUE(panel.Contains(slots[i].min()) && panel.Contains(slots[i].max()));
        icon.SetEnabled(false);
        const Bitmap bare = Frame();
        icon.SetEnabled(true);
        EXPECT_GT(Changed(bare, Frame(), slots[i]), static_cast<int>(slots[i].width * slots[i].height) / 2)
            << "the spell's icon fills its slot";
    }
    EXPECT_LE(slots[0].xMax(), slots[1].xMin()) << "in learning order, left to right";
    EXPECT_NEAR((slots[0].xMin() + slots[1].xMax()) / 2.0f, panel.center().x, 2.0f) << "centred";
}

TEST_P(EndBattleWindowPictureTest, TheX2ControlIsGoneOnceTheRewardIsDoubled) {
    if (IsSkipped() || HasFatalFailure()) return;
    EndBattleWindow& end = *rig->windows.endBattle;
    end.onRewardDoubled.AddListener([&end] { end.EndRevardResult(240, 120, 0); });
    const Bitmap offered = EndTheBattle();
    const Rect x2 = end.x2Button->GetComponent<RectTransform>()->screenRect();
    end.GrantDoubledReward();
    const Bitmap taken = Frame();
    EXPECT_GT(Changed(offered, taken, x2), static_cast<int>(x2.width * x2.height) / 2);
    const Color middle = At(taken, x2.center().x, x2.center().y);
    const Color panel = At(taken, x2.center().x, x2.yMax() + 12.0f);
    EXPECT_LT(Difference(middle, panel), 0.05f) << "only the panel where it was";
    EXPECT_EQ(end.countCoins->text(), "240");
}

// Every label of the three windows has its words and room for them under the
// renderer's own font metrics: nothing is cut off at the bottom of its place.
TEST_P(EndBattleWindowPictureTest, EveryLabelOfTheWindowsHasItsWordsAndRoomForThem) {
    if (IsSkipped() || HasFatalFailure()) return;
    int labels = 0;
    for (GameObject* shown :
         {rig->windows.winWindow, rig->windows.resurrectionWindow, rig->windows.exitBattleWindow}) {
        for (TextLocalization* words : shown->GetComponentsInChildren<TextLocalization>(true)) {
            Text* label = words->textLocal.Get();
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(words->TypeLocalKey + "/" + words->LocalKey);
            EXPECT_FALSE(label->text().empty());
            EXPECT_EQ(label->text(), rig->words->TakeTextLocalization(words->TypeLocalKey, words->LocalKey));
            const Rect place = label->GetComponent<RectTransform>()->rect();
            EXPECT_LE(label->preferredHeight(), place.height) << label->text();
            for (const Text::Line& line : label->Lines()) EXPECT_LE(line.width, place.width) << label->text();
            ++labels;
        }
    }
    EXPECT_GE(labels, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, EndBattleWindowPictureTest, ::testing::Values("EN", "RU"));

}  // namespace
}  // namespace qm
