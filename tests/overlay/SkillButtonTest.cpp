// A spell button: its press casts the bound spell unless the fighter is
// stunned or the spell cools down, and its overlay shows the share of the
// cooldown still to run.
#include <gtest/gtest.h>

#include "levelup/LevelUpFixture.h"
#include "platform/ui/Image.h"
#include "spells/Spell.h"

namespace qm {
namespace {

using testing::LevelUpTest;

class SkillButtonTest : public LevelUpTest {
protected:
    /// The player learns `type` as the level-2 choice, on button 0, ready.
    Spell* LearnFirst(Spells::SpellType type) {
        player->lvl = 2;
        player->levelingPoints = 1;
        rig.choices->ApplicationSpell(type, player);
        world.Step();
        return dynamic_cast<Spell*>(player->spellList.at(0).Get());
    }
    SkillButton& Button() { return *rig.spellButtons[0]; }
    float Overlay() const { return rig.spellButtons[0]->imageCd.Get()->fillAmount(); }
};

TEST_F(SkillButtonTest, APressCastsUnlessTheFighterIsStunnedOrTheSpellCoolsDown) {
    UseSpells({{"Shield", 0.0f, 10.0f, 5.0f}});
    Spell* shield = LearnFirst(Spells::shield);
    ASSERT_NE(shield, nullptr);

    player->stun = true;
    Button().UseSpell();
    EXPECT_FALSE(player->shield) << "stunned: nothing happens, though the spell is ready";
    EXPECT_FALSE(shield->IsCd);
    EXPECT_EQ(VoicesStarted(), 0u);

    player->stun = false;
    Button().UseSpell();
    EXPECT_TRUE(player->shield);
    EXPECT_TRUE(shield->IsCd);
    EXPECT_EQ(VoicesStarted(), 1u);

    world.StepSeconds(1.0f);
    const float left = shield->currentDuration;
    Button().UseSpell();
    EXPECT_FLOAT_EQ(shield->currentDuration, left) << "a press while cooling restarts nothing";
    EXPECT_EQ(VoicesStarted(), 1u) << "and plays nothing";
}

TEST_F(SkillButtonTest, AButtonBoundToNothingDoesNothing) {
    Button().UseSpell();  // never bound
    rig.ui->OpenSpellButton(0);
    world.Step();  // its tick finds no spell
    EXPECT_FLOAT_EQ(Overlay(), 0.0f);
    EXPECT_TRUE(player->spellList.empty());
}

// The overlay stays full while a duration spell is active, empties over the
// cooldown, and keeps its last fill when the spell is ready again.
TEST_F(SkillButtonTest, TheOverlayShowsTheShareOfTheCooldownStillToRun) {
    struct Case {
        const char* element;
        Spells::SpellType type;
        float duration;  // s
    };
    const Case cases[] = {{"Healing", Spells::treatment, 0.0f}, {"Shield", Spells::shield, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        player->spellList.clear();
        UseSpells({{c.element, 10.0f, 10.0f, c.duration}});
        Spell* spell = LearnFirst(c.type);
        ASSERT_NE(spell, nullptr);
        Button().imageCd.Get()->SetFillAmount(0.0f);
        Button().UseSpell();

        if (c.duration > 0.0f) {
            world.StepSeconds(c.duration * 0.6f);
            EXPECT_FLOAT_EQ(Overlay(), 1.0f) << "the cooldown has not begun";
        }
        world.StepSeconds(c.duration * 0.4f + 4.0f);
        EXPECT_NEAR(Overlay(), 0.6f, 0.01f);
        world.StepSeconds(6.5f);
        ASSERT_FALSE(spell->IsCd) << "ready again";
        const float last = Overlay();
        EXPECT_LT(last, 0.01f);
        world.StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(Overlay(), last) << "not cleared when the cooldown ends";
    }
}

}  // namespace
}  // namespace qm
