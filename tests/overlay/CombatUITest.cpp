// What the player's fighter and the level-up choices show on the battle
// overlay: experience, level, kills and coins, and the spell buttons
// appearing one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/RevivalOffer.h"
#include "framework/GameAssets.h"
#include "levelup/LevelUpFixture.h"
#include "overlay/KillFeedEntry.h"
#include "platform/core/Find.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {
namespace {

using testing::LevelUpTest;

// The advertising component's part in a death: whether a revival is left.
class RevivalLeft : public RevivalOffer {
public:
    bool left = true;
    bool CanResurrection() const override { return left; }
    void PlayerResurrection() override { left = false; }
    void RenewResurrection() override { left = true; }
};

// A kill-feed line that keeps the names it was handed.
class FeedLine : public Component, public KillFeedEntry {
public:
    std::string killer;
    std::string dead;
    void StartLoadInfo(std::string _killerName, std::string _deadName) override {
        killer = std::move(_killerName);
        dead = std::move(_deadName);
    }
};

class CombatUITest : public LevelUpTest {
protected:
    /// A hidden window wired into the overlay field `window`.
    GameObject* Window(Ref<GameObject> CombatUI::*window, const std::string& name) {
        GameObject* object = world.Create(name);
        object->SetActive(false);
        rig.ui->*window = object;
        return object;
    }
    static void Fell(CharacterStats& victim, CharacterStats* attacker) {
        victim.TakeDamage(Blow(attacker, 1000.0f));
    }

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

// Each switch shows and hides its own window and leaves the others; a window
// the scene did not give is skipped.
TEST_F(CombatUITest, EachWindowSwitchShowsAndHidesItsOwnWindow) {
    GameObject* win = Window(&CombatUI::winWindow, "WinWindow");
    GameObject* revival = Window(&CombatUI::resurrectionWindow, "ResurrectionWindow");
    GameObject* exit = Window(&CombatUI::exitBattleWindow, "ExitBattleWindow");
    CombatUI& ui = *rig.ui;
    const struct {
        const char* name;
        std::function<void(bool)> toggle;
        GameObject* window;
    } cases[] = {
        {"end of battle", [&ui](bool state) { ui.OpenWinWindow(state); }, win},
        {"revival offer", [&ui](bool state) { ui.ResurrectionWindowActiv(state); }, revival},
        {"exit", [&ui](bool state) { ui.OpenExitBattleWindow(state); }, exit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.toggle(true);
        for (const auto& other : cases) EXPECT_EQ(other.window->activeSelf(), &other == &c) << other.name;
        c.toggle(true);  // a second show changes nothing
        EXPECT_TRUE(c.window->activeSelf());
        c.toggle(false);
        for (const auto& other : cases) EXPECT_FALSE(other.window->activeSelf()) << other.name;
    }

    rig.ui->winWindow = Ref<GameObject>();
    rig.ui->OpenWinWindow(true);
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
}

// The player's death opens the revival offer while the battle's revival is
// left, and not once it is spent; a bot's death never opens it.
TEST_F(CombatUITest, ThePlayersDeathOpensTheRevivalOfferOnlyWhileARevivalIsLeft) {
    GameObject* revival = Window(&CombatUI::resurrectionWindow, "ResurrectionWindow");
    auto* ads = world.Create("ADS")->AddComponent<RevivalLeft>();
    CharacterStats* bot = Fighter("Bot", {0.0f, 0.0f, 1.0f}, 180.0f);

    Fell(*bot, player);
    EXPECT_FALSE(revival->activeSelf()) << "a bot's death";

    Fell(*player, nullptr);
    EXPECT_TRUE(revival->activeSelf());
    rig.ui->ResurrectionWindowActiv(false);  // the video watched
    player->Resurrection();

    ads->left = false;
    Fell(*player, nullptr);
    EXPECT_FALSE(revival->activeSelf()) << "the revival is spent";
}

// Every death, of a bot or of the player, clones its own line with the last
// attacker's name and the victim's; lines are never merged.
TEST_F(CombatUITest, EveryDeathAddsItsOwnKillFeedLine) {
    rig.ui->MurderReport("Nobody", "Nothing");  // no template yet: nothing, quietly
    GameObject* line = world.scene->CreateTemplate("MurderReport");
    line->AddComponent<FeedLine>();
    world.Create("GameAssets")->AddComponent<GameAssets>()->mrderReport = line;
    CharacterStats* first = Fighter("First", {0.0f, 0.0f, 1.0f}, 180.0f);
    CharacterStats* second = Fighter("Second", {1.0f, 0.0f, 0.0f}, 270.0f);

    Fell(*first, player);
    Fell(*second, player);
    Fell(*player, second);  // a dead fighter's blow still names it
    std::vector<FeedLine*> lines = FindObjectsOfType<FeedLine>();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::pair<std::string, std::string>> names;
    for (const FeedLine* entry : lines) names.emplace_back(entry->killer, entry->dead);
    std::sort(names.begin(), names.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Player", "First"}, {"Player", "Second"}, {"Second", "Player"}};
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace qm
