// What the player's fighter and the level-up choices show on the battle
// overlay: experience, level, kills and coins, and the spell buttons
// appearing one by one.
#include <gtest/gtest.h>

#include "levelup/LevelUpFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {
namespace {

using testing::LevelUpTest;

class CombatUITest : public LevelUpTest {
protected:
    std::string Shown(const Ref<Text>& label) const { return label.Get() ? label.Get()->text() : "<none>"; }
    float ExpFill() const { return rig.ui->currentExpSlider.Get()->fillAmount(); }
};

TEST_F(CombatUITest, ThePlayersFighterFillsExperienceLevelKillsAndCoins) {
    EXPECT_EQ(Shown(rig.ui->currentLvl), "1") << "filled when the fighter is created";
    EXPECT_EQ(Shown(rig.ui->killCount), "0");
    EXPECT_EQ(Shown(rig.ui->coinsCount), "0");
    EXPECT_FLOAT_EQ(ExpFill(), 0.0f);

    player->TakeExp(50);
    EXPECT_FLOAT_EQ(ExpFill(), 0.5f);

    CharacterStats* bot =
        Fighter("Bot", {0.0f, 0.0f, 1.0f}, 180.0f, [](CharacterStats& s) { s.expForKillingl = 60; });
    bot->TakeDamage(Blow(player, 1000.0f));
    EXPECT_EQ(Shown(rig.ui->killCount), "1");
    EXPECT_EQ(Shown(rig.ui->currentLvl), "2");
    EXPECT_FLOAT_EQ(ExpFill(), 10.0f / 200.0f) << "the remainder toward level 3";

    player->UpCoinsCount(40);
    player->UpCoinsCount(40);
    EXPECT_EQ(Shown(rig.ui->coinsCount), "80");

    // A bot's numbers never reach the player's overlay.
    CharacterStats* other = Fighter("Other", {4.0f, 0.0f, 0.0f});
    other->TakeExp(50);
    other->UpCoinsCount(7);
    EXPECT_FLOAT_EQ(ExpFill(), 10.0f / 200.0f);
    EXPECT_EQ(Shown(rig.ui->currentLvl), "2");
}

// Each spell level binds the next button and shows it; upgrade levels show
// none; no button is hidden again.
TEST_F(CombatUITest, SpellButtonsAppearOneByOneAsSpellsAreLearned) {
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{false, false, false}));
    const std::array<bool, 3> after[] = {
        {true, false, false},  // level 2
        {true, false, false},  // 3
        {true, true, false},   // 4
        {true, true, false},   // 5
        {true, true, true},    // 6
        {true, true, true},    // 7
    };
    for (int level = 2; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        player->TakeExp(player->maxExp - player->currentExp);
        ASSERT_EQ(player->lvl, level);
        ASSERT_TRUE(rig.PanelShown());
        rig.choices->ChooseGain(0);
        EXPECT_EQ(ButtonsShown(), after[level - 2]);
    }
    for (const SkillButton* button : rig.spellButtons) EXPECT_EQ(button->characterStatsBound(), player);
    EXPECT_EQ(player->spellList.size(), 3u);
}

}  // namespace
}  // namespace qm
