// The battle's end window, revival offer and exit question as the battle
// scene builds them: what the end window shows from the values it is handed,
// its three ways out through the run's advertising, the revival's two
// controls, Escape and the exit question, and rewarded results that arrive
// after their scene has gone.
#include "scenes/BattleWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ADS.h"
#include "ads/HouseAdService.h"
#include "overlay/ExitBattleControl.h"
#include "overlay/ResurrectionButton.h"
#include "overlay/SkillButton.h"
#include "platform/ads/ScriptedAdvertisingService.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Advertising.h"
#include "support/BattleWindowsRig.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::BattleWindowsRig;

std::string Shown(const Ref<Text>& label) { return label ? label->text() : "<none>"; }
bool Active(const Ref<GameObject>& object) { return object && object->activeSelf(); }

// Presses and releases the mouse over the middle of `widget`, as a player
// would, and lets the frame dispatch it.
void Click(testing::HeadlessWorld& world, const GameObject& widget) {
    const Rect rect = widget.GetComponent<RectTransform>()->screenRect();
    const Vector2 at{rect.xMin() + rect.width / 2.0f, rect.yMin() + rect.height / 2.0f};
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    events->InjectPointerDown(EventSystem::kMousePointerId, at);
    events->InjectPointerUp(EventSystem::kMousePointerId, at);
    world.Step();
}

void PressEscape(testing::HeadlessWorld& world) {
    Input::InjectKey(KeyCode::Escape, true);
    world.Step();
    Input::InjectKey(KeyCode::Escape, false);
    world.Step();
}

// The run's advertising on a scripted service, then a battle scene's overlay
// and windows; one frame, so that the labels are filled.
class BattleWindowsTest : public ::testing::Test {
protected:
    BattleWindowsTest() {
        Input::Reset();
        world.engine.AddSystem<EventSystem>();
        GameObject* object = world.engine.persistentScene().CreateGameObject("ADS");
        service = object->AddComponent<ScriptedAdvertisingService>();
        ads = object->AddComponent<ADS>();
        rig = std::make_unique<BattleWindowsRig>(*world.scene);
        world.Step();
    }
    ~BattleWindowsTest() override { Input::Reset(); }

    EndBattleWindow& end() const { return *rig->windows.endBattle; }
    /// The battle ended as the battle manager ends it: the window shown and filled.
    void EndTheBattle(int coins, int exp) {
        rig->battle->EndBattle();
        end().EndRevardResult(coins, exp, 0);
        end().EndSkillList();
        end().EndCountKill(coins / 40);
        end().EndBattleInfo(EndBattleWindow::kDeadlyBattle, 61.0f);
    }
    int Placements(std::string_view placement) const {
        int count = 0;
        for (const std::string& p : service->shown) count += p == placement ? 1 : 0;
        return count;
    }

    testing::HeadlessWorld world;
    ScriptedAdvertisingService* service = nullptr;
    ADS* ads = nullptr;
    std::unique_ptr<BattleWindowsRig> rig;
};

TEST_F(BattleWindowsTest, TheWindowsStartHiddenAndTheOverlayOwnsTheirSwitches) {
    CombatUI& ui = *rig->ui;
    EXPECT_EQ(ui.winWindow.Get(), rig->windows.winWindow);
    EXPECT_EQ(ui.resurrectionWindow.Get(), rig->windows.resurrectionWindow);
    EXPECT_EQ(ui.exitBattleWindow.Get(), rig->windows.exitBattleWindow);
    EXPECT_FALSE(ui.winWindowShown() || ui.resurrectionWindowShown() || ui.exitBattleWindowShown());
    EXPECT_EQ(EndBattleWindow::instance(), &end()) << "found by the battle manager";
    for (int k = 0; k < EndBattleWindow::kSkillSlots; ++k) {
        EXPECT_EQ(end().skillButtons[static_cast<std::size_t>(k)].Get(),
                  rig->choices->skillButtonsMas[static_cast<std::size_t>(k)].Get())
            << "the learned-spell row reads the overlay's spell buttons";
    }
    EXPECT_EQ(Shown(rig->Find("WinWindow/Panel/Title")->GetComponent<Text>()), "Battle over");
}

TEST_F(BattleWindowsTest, TheRewardTextsShowTheAmountsAndTheRatingOnlyAboveZero) {
    struct Case {
        int coins, exp, rating;
        bool ratingRow;
    };
    const Case cases[] = {{120, 60, 0, false}, {0, 0, 0, false}, {240, 120, 7, true}, {40, 20, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coins << " coins, rating " << c.rating);
        end().EndRevardResult(c.coins, c.exp, c.rating);
        EXPECT_EQ(Shown(end().countCoins), std::to_string(c.coins));
        EXPECT_EQ(Shown(end().countExp), std::to_string(c.exp));
        EXPECT_EQ(Active(end().countRatingObj), c.ratingRow);
        if (c.ratingRow) {
            EXPECT_EQ(Shown(end().countRating), std::to_string(c.rating));
        }
    }
    end().EndCountKill(3);
    EXPECT_EQ(Shown(end().countKill), "3");
}

TEST_F(BattleWindowsTest, TheLearnedSpellRowShowsTheBattlesSpellsInLearningOrder) {
    const std::vector<Spells::SpellType> learned[] = {
        {}, {Spells::iceBall}, {Spells::shield, Spells::jerk, Spells::poisonAura}};
    for (const std::vector<Spells::SpellType>& spells : learned) {
        SCOPED_TRACE(spells.size());
        BattleWindowsRig battle(world.engine.CreateScene("battle " + std::to_string(spells.size())));
        for (std::size_t k = 0; k < spells.size(); ++k)
            battle.choices->skillButtonsMas[k]->LoadSkill(battle.player, spells[k]);  // as learning binds it
        EndBattleWindow& window = *battle.windows.endBattle;
        window.EndSkillList();
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(Active(window.endSkillObj[i]), i < spells.size());
            if (i >= spells.size()) continue;
            const Image* icon = window.endSkillMass[i].Get();
            ASSERT_TRUE(icon && icon->sprite());
            EXPECT_EQ(icon->sprite()->name, Spells::Name(spells[i]));
        }
    }
}

TEST_F(BattleWindowsTest, TheModeBlockShowsTheLengthOfAnEndlessBattleOrTheOtherModesPanel) {
    struct Case {
        const char* name;
        std::int32_t mode;
        float seconds;
        bool deadly, royale;
        const char* time;  // what the timer reads afterwards
    };
    const Case cases[] = {
        {"endless, 75.4 s", EndBattleWindow::kDeadlyBattle, 75.4f, true, false, "0:1:15"},
        {"under a minute", EndBattleWindow::kDeadlyBattle, 42.9f, true, false, "0:0:42"},
        {"over an hour", EndBattleWindow::kDeadlyBattle, 3725.0f, true, false, "1:2:5"},
        {"no reinforcements", EndBattleWindow::kBattleRoyale, 999.0f, false, true, "1:2:5"},
        {"an unknown mode changes nothing", 7, 10.0f, false, true, "1:2:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end().EndBattleInfo(c.mode, c.seconds);
        EXPECT_EQ(Active(end().deadlyBattle), c.deadly);
        EXPECT_EQ(Active(end().battleRoyaleInfo), c.royale);
        EXPECT_EQ(Shown(end().playTimer), c.time);
    }
}

// Both ways out count one battle toward the ad break before they travel; the
// third count shows the interstitial, which plays over the scene change.
TEST_F(BattleWindowsTest, LeavingCountsTowardTheAdBreakThenGoesThroughTheLoader) {
    EndTheBattle(120, 60);
    ads->numberFightsBeforeAdvertising = 2;
    int countAtTravel = -1;
    end().travel = [&](std::string_view target) {
        countAtTravel = ads->numberFightsBeforeAdvertising;
        rig->travels.emplace_back(target);
    };
    Click(world, *rig->Find("WinWindow/Panel/ExitToMenu"));
    EXPECT_EQ(rig->travels, std::vector<std::string>{"starting_scene"});
    EXPECT_EQ(countAtTravel, 0) << "counted first";
    EXPECT_EQ(Placements(ADS::kInterstitialPlacement), 1);

    // The scene is left at the end of a frame; whatever else is pressed
    // before then neither counts nor travels again.
    end().RestartBattle();
    end().ExitBattle();
    EXPECT_EQ(rig->travels.size(), 1u);
    EXPECT_EQ(ads->numberFightsBeforeAdvertising, 0);

    BattleWindowsRig again(world.engine.CreateScene("again"));
    again.windows.endBattle->RestartBattle();
    EXPECT_EQ(again.travels, std::vector<std::string>{"battle_scene"});
    EXPECT_EQ(ads->numberFightsBeforeAdvertising, 1);
}

TEST_F(BattleWindowsTest, TheX2ControlDoublesTheRewardOnceAfterAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool ready;
        ShowResult result;
        int shown;
        bool doubled;
    };
    const Case cases[] = {
        {"finished", true, ShowResult::Finished, 1, true},
        {"skipped", true, ShowResult::Skipped, 1, false},
        {"failed", true, ShowResult::Failed, 1, false},
        {"none ready", false, ShowResult::Finished, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWindowsRig battle(world.engine.CreateScene(c.name));
        EndBattleWindow& window = *battle.windows.endBattle;
        int doubled = 0;
        window.onRewardDoubled.AddListener([&] {
            ++doubled;
            window.EndRevardResult(240, 120, 0);  // what BustRevard shows
        });
        world.Step();
        battle.battle->EndBattle();
        window.EndRevardResult(120, 60, 0);
        service->ready = c.ready;
        service->result = c.result;
        service->shown.clear();

        Click(world, *window.x2Button);
        world.Step();  // the result comes
        EXPECT_EQ(Placements(ADS::kRewardedPlacement), c.shown);
        EXPECT_EQ(doubled, c.doubled ? 1 : 0);
        EXPECT_EQ(Active(window.x2Button), !c.doubled) << "a video not watched through may be tried again";
        EXPECT_EQ(Shown(window.countCoins), c.doubled ? "240" : "120");
        EXPECT_EQ(Shown(window.countExp), c.doubled ? "120" : "60");
    }
}

TEST_F(BattleWindowsTest, TwoBonusVideosWatchedThroughStillDoubleOnce) {
    int doubled = 0;
    end().onRewardDoubled.AddListener([&] { ++doubled; });
    EndTheBattle(120, 60);
    service->holdResults = true;
    end().AdsBonus();
    end().AdsBonus();  // a second offer taken before the first video ended
    ASSERT_EQ(service->pendingResults(), 2);
    service->DeliverHeld();
    EXPECT_EQ(doubled, 1);
    EXPECT_FALSE(Active(end().x2Button));

    service->shown.clear();
    end().AdsBonus();
    EXPECT_TRUE(service->shown.empty()) << "no offer once it is taken";
}

// The player left during the video: the old battle's reward is void, and a
// battle loaded meanwhile is not paid for the old video.
TEST_F(BattleWindowsTest, RewardedResultsAfterTheirSceneHasGoneGrantNothing) {
    int oldDoubled = 0;
    end().onRewardDoubled.AddListener([&] { ++oldDoubled; });
    EndTheBattle(120, 60);
    service->holdResults = true;
    end().AdsBonus();
    ads->PlayerResurrection();  // the revival's video, too
    ASSERT_EQ(service->pendingResults(), 2);

    std::unique_ptr<BattleWindowsRig> next;
    int newDoubled = 0;
    SceneManager::Register("windows-test-next", [&](Scene& scene) {
        next = std::make_unique<BattleWindowsRig>(scene);
        next->windows.endBattle->onRewardDoubled.AddListener([&] { ++newDoubled; });
    });
    ASSERT_TRUE(world.engine.LoadSceneNow("windows-test-next"));
    SceneManager::Unregister("windows-test-next");
    world.Step();
    ads->canResurrection = true;  // the next battle offers its own revival
    next->KillPlayer();
    ASSERT_TRUE(next->ui->resurrectionWindowShown());
    next->battle->EndBattle();
    ASSERT_TRUE(Active(next->windows.endBattle->x2Button));

    service->DeliverHeld();
    EXPECT_EQ(oldDoubled, 0);
    EXPECT_EQ(newDoubled, 0);
    EXPECT_TRUE(Active(next->windows.endBattle->x2Button));
    EXPECT_TRUE(next->player->isDead) << "the old revival video revives nobody";
}

TEST_F(BattleWindowsTest, TheRevivalOfferRevivesAfterTheVideoOrEndsTheBattleWhenDeclined) {
    rig->KillPlayer();
    ASSERT_TRUE(rig->ui->resurrectionWindowShown());
    Click(world, *rig->Find("ResurrectionWindow/Panel/Accept"));
    EXPECT_FALSE(ads->canResurrection) << "spent at the press";
    EXPECT_EQ(Placements(ADS::kRewardedPlacement), 1);
    world.Step();
    EXPECT_FALSE(rig->player->isDead);
    EXPECT_EQ(rig->player->currentHp, rig->player->maxHp);
    EXPECT_FALSE(rig->ui->resurrectionWindowShown());

    // Declined: the offer closes and the battle ends, once.
    ads->canResurrection = true;
    rig->KillPlayer();
    ASSERT_TRUE(rig->ui->resurrectionWindowShown());
    Click(world, *rig->Find("ResurrectionWindow/Panel/Decline"));
    EXPECT_FALSE(rig->ui->resurrectionWindowShown());
    EXPECT_TRUE(rig->ui->winWindowShown());
    rig->ui->resurrectionWindow->GetComponent<ResurrectionButton>()->DeclineResurrection();
    EXPECT_EQ(rig->battle->ends, 1) << "a second decline in the same frame ends nothing";
}

TEST_F(BattleWindowsTest, EscapeAsksWhetherToLeaveAndLeavingEndsTheBattle) {
    CombatUI& ui = *rig->ui;
    PressEscape(world);
    EXPECT_TRUE(ui.exitBattleWindowShown());
    PressEscape(world);
    EXPECT_FALSE(ui.exitBattleWindowShown()) << "Escape again takes the question back";
    PressEscape(world);
    Click(world, *rig->Find("ExitBattleWindow/Panel/Stay"));
    EXPECT_FALSE(ui.exitBattleWindowShown());
    EXPECT_EQ(rig->battle->ends, 0);

    PressEscape(world);
    Click(world, *rig->Find("ExitBattleWindow/Panel/Leave"));
    EXPECT_FALSE(ui.exitBattleWindowShown());
    EXPECT_TRUE(ui.winWindowShown()) << "the rewards are shown, and the player leaves from there";
    EXPECT_EQ(rig->battle->ends, 1);
    rig->windows.exitControl->LeaveBattle();
    EXPECT_EQ(rig->battle->ends, 1);

    PressEscape(world);
    EXPECT_FALSE(ui.exitBattleWindowShown()) << "once the battle is over there is nothing to leave";
}

// The end window is the battle's last word: an offer still open closes with
// it, and neither the offer nor the question comes back behind it (the
// player may still fall afterwards, to a bleeding that runs on).
TEST_F(BattleWindowsTest, TheEndWindowClosesTheOfferAndTheQuestionForGood) {
    CombatUI& ui = *rig->ui;
    rig->KillPlayer();
    ui.OpenExitBattleWindow(true);
    ASSERT_TRUE(ui.resurrectionWindowShown() && ui.exitBattleWindowShown());
    rig->battle->EndBattle();
    EXPECT_TRUE(ui.winWindowShown());
    EXPECT_FALSE(ui.resurrectionWindowShown());
    EXPECT_FALSE(ui.exitBattleWindowShown());
    ui.ResurrectionWindowActiv(true);
    ui.OpenExitBattleWindow(true);
    EXPECT_FALSE(ui.resurrectionWindowShown());
    EXPECT_FALSE(ui.exitBattleWindowShown());
}

// While the house ad is up, Escape closes the ad and nothing else, in
// whichever order the two read the key.
TEST(BattleWindowsAdTest, EscapeThatClosesAnAdDoesNotAskToLeave) {
    testing::HeadlessWorld world;
    Input::Reset();
    world.engine.AddSystem<EventSystem>();
    ADS* ads = CreateAdvertising(world.engine, true);
    BattleWindowsRig rig(*world.scene);
    auto* house = dynamic_cast<HouseAdService*>(ads->service());
    ASSERT_NE(house, nullptr);
    world.StepSeconds(house->readyAfterSeconds + 0.5f);

    rig.KillPlayer();
    ads->PlayerResurrection();
    ASSERT_TRUE(house->showing());
    PressEscape(world);
    EXPECT_FALSE(house->showing()) << "skipped";
    EXPECT_FALSE(rig.ui->exitBattleWindowShown());
    EXPECT_TRUE(rig.ui->resurrectionWindowShown()) << "the offer stays, to be tried again";

    PressEscape(world);
    EXPECT_TRUE(rig.ui->exitBattleWindowShown()) << "with the ad gone the key is the battle's";
    Input::Reset();
}

}  // namespace
}  // namespace qm
