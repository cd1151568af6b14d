// The advertising component on a scripted service: the start-up, the ad
// break every third exit, the revival and the doubled reward, and results
// that come after their scene has gone.
#include "ads/ADS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "overlay/CombatUI.h"
#include "platform/ads/ScriptedAdvertisingService.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Scene.h"

namespace qm {
namespace {

using testing::CombatTest;

// ADS on a scripted service, among the objects that outlive scene loads, as
// the game makes it; stepped once so its start-up has run.
class AdsTest : public CombatTest {
protected:
    // ADS looks for its service beside it on the same object, so both components go on before the
    // step that runs the start-up.
    AdsTest() {
        GameObject* object = world.engine.persistentScene().CreateGameObject("ADS");
        service = object->AddComponent<ScriptedAdvertisingService>();
        ads = object->AddComponent<ADS>();
        world.Step();
    }

    /// The battle's overlay with its revival window, shown by the player's death.
    void AddOverlay() {
        // The window is made inactive first, so finding it active later shows that the player's
        // death opened it.
        GameObject* overlay = world.Create("Overlay");
        ui = overlay->AddComponent<CombatUI>();
        window = overlay->CreateChild("ResurrectionWindow");
        window->SetActive(false);
        ui->resurrectionWindow = window;
    }

    /// A player's fighter, killed; its death opens the revival offer.
    CharacterStats* DeadPlayer() {
        // The blow of 500 has to exceed the fighter's health; the check below catches a fixture
        // where it no longer does. A test that looks at the revival window calls AddOverlay()
        // before this, since the death is what opens it.
        CharacterStats* player = Fighter("Player", {}, 0.0f, [](CharacterStats& s) { s.isPlayer = true; });
        player->TakeDamage(Blow(nullptr, 500.0f));
        EXPECT_TRUE(player->isDead);
        return player;
    }

    // Picks one placement out of everything the service was asked to show since the record was
    // last cleared, so a test can count interstitials and rewarded videos apart.
    std::vector<std::string> Shown(std::string_view placement) const {
        std::vector<std::string> matching;
        for (const std::string& p : service->shown)
            if (p == placement) matching.push_back(p);
        return matching;
    }

    // The game objects own these components; the fixture only points at them. The service and ADS
    // outlive a scene load, while ui and window stay null until AddOverlay() and must not be used
    // once their scene is gone.
    ScriptedAdvertisingService* service = nullptr;
    ADS* ads = nullptr;
    CombatUI* ui = nullptr;
    GameObject* window = nullptr;
};

TEST_F(AdsTest, StartUpInitialisesTheServiceOnceWithTheDocumentsIdentifier) {
    // The constructor's single step has already run the start-up. The ten steps further down show
    // that later frames do not repeat it.
    EXPECT_EQ(service->initializeCount, 1);
    EXPECT_EQ(service->gameId, "5418203");
    EXPECT_FALSE(service->testMode);
    EXPECT_EQ(ads->numberFightsBeforeAdvertising, 0);
    EXPECT_TRUE(ads->canResurrection);
    EXPECT_EQ(RevivalOffer::instance(), ads) << "the fighter's death finds it as its revival offer";
    world.Step(10);
    EXPECT_EQ(service->initializeCount, 1);
}

TEST_F(AdsTest, EveryThirdExitShowsTheInterstitialWhenOneIsReady) {
    struct Case {
        const char* name;
        std::vector<bool> readyAtExit;  // exits 1..6
        std::vector<int> shownAfterExit;
    };
    // In the second row the third exit finds no video, yet the count restarts there. Exits 4 and 5
    // therefore show nothing although a video is ready, and the first one comes at exit 6.
    const Case cases[] = {
        {"always ready", {true, true, true, true, true, true}, {0, 0, 1, 1, 1, 2}},
        {"none at the third", {true, true, false, true, true, true}, {0, 0, 0, 0, 0, 1}},
        {"never ready", {false, false, false, false, false, false}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one ADS, so the record of shown ads and the exit counter both start
        // afresh.
        service->shown.clear();
        ads->numberFightsBeforeAdvertising = 0;
        // The same for every row, because readiness does not affect the counting: 1, 2, then back
        // to 0 on the third exit.
        const std::vector<int> counter = {1, 2, 0, 1, 2, 0};
        for (std::size_t exit = 0; exit < 6; ++exit) {
            service->ready = c.readyAtExit[exit];
            ads->UpdateNumberFightsBeforeAdvertising();
            SCOPED_TRACE(exit + 1);
            EXPECT_EQ(static_cast<int>(Shown(ADS::kInterstitialPlacement).size()), c.shownAfterExit[exit]);
            EXPECT_EQ(ads->numberFightsBeforeAdvertising, counter[exit]) << "restarts even without a video";
        }
        // Compares the full record with the interstitials in it; a rewarded video shown by an exit
        // would make the two sizes differ.
        EXPECT_EQ(service->shown.size(), Shown(ADS::kInterstitialPlacement).size())
            << "only the interstitial";
    }
}

TEST_F(AdsTest, TheRevivalVideoRevivesOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool ready;
        ShowResult result;
        bool revived;
    };
    const Case cases[] = {
        {"finished", true, ShowResult::Finished, true},
        {"skipped", true, ShowResult::Skipped, false},
        {"failed", true, ShowResult::Failed, false},
        {"none ready", false, ShowResult::Finished, false},
    };
    AddOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's press spent this flag, so it is restored before the next fighter
        // dies.
        ads->canResurrection = true;
        CharacterStats* player = DeadPlayer();
        ASSERT_TRUE(window->activeSelf()) << "the death offers the revival";
        // The reward is bound to one fighter, so it is built anew for each row's player and has to
        // be in place before the press.
        ads->resurrectionReward = ADS::ReviveFighter(*player);
        service->ready = c.ready;
        service->result = c.result;
        service->shown.clear();

        ads->PlayerResurrection();  // the revival window's control
        EXPECT_FALSE(ads->canResurrection) << "spent at the press, whatever follows";
        EXPECT_EQ(Shown(ADS::kRewardedPlacement).size(), c.ready ? 1u : 0u);
        EXPECT_TRUE(player->isDead) << "nothing happens inside the show call";
        // The scripted service reports in a later frame. Two steps leave room for the result to
        // arrive and for the reward to run.
        world.Step(2);

        EXPECT_EQ(!player->isDead, c.revived);
        EXPECT_EQ(window->activeSelf(), !c.revived) << "the window stays open unless revived";
        if (c.revived) {
            EXPECT_EQ(player->currentHp, player->maxHp);
        }
        // Removes the fighter at once, so the next row does not begin with two players in the
        // scene.
        Object::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(AdsTest, ASkippedRevivalCanBeTriedAgainFromTheOpenWindow) {
    AddOverlay();
    CharacterStats* player = DeadPlayer();
    ads->resurrectionReward = ADS::ReviveFighter(*player);
    service->result = ShowResult::Skipped;
    ads->PlayerResurrection();
    world.Step(2);
    ASSERT_TRUE(player->isDead);
    service->result = ShowResult::Finished;
    // The first press already cleared canResurrection, yet this one shows a second video: the flag
    // does not hold back PlayerResurrection() itself, which is what makes the retry possible.
    ads->PlayerResurrection();
    world.Step(2);
    EXPECT_FALSE(player->isDead);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(Shown(ADS::kRewardedPlacement).size(), 2u);
}

TEST_F(AdsTest, TheBonusVideoDoublesOnceWatchedAndMayBeRetriedAfterASkip) {
    struct Case {
        const char* name;
        bool ready;
        ShowResult result;
        int grants;
    };
    const Case cases[] = {
        {"finished", true, ShowResult::Finished, 1},
        {"skipped", true, ShowResult::Skipped, 0},
        {"failed", true, ShowResult::Failed, 0},
        {"none ready", false, ShowResult::Finished, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* endWindow = world.Create("EndBattleWindow");
        GameObject* x2Button = endWindow->CreateChild("x2Button");
        int grants = 0;
        // The reward pairs the object it depends on with the action to run. The action holds the
        // button through a Ref and checks it, so it copes with a button that has been destroyed.
        // The count is captured by reference and is valid only within this row.
        ads->endBattleBonusReward = {endWindow, [&grants, x2 = Ref<GameObject>(x2Button)] {
                                         ++grants;  // the battle's rewards granted again
                                         if (GameObject* button = x2.Get()) button->SetActive(false);
                                     }};
        service->ready = c.ready;
        service->result = c.result;
        service->shown.clear();

        ads->VideoEndBattleBonus();
        EXPECT_EQ(Shown(ADS::kRewardedPlacement).size(), c.ready ? 1u : 0u);
        EXPECT_EQ(grants, 0) << "nothing inside the show call";
        world.Step(2);
        EXPECT_EQ(grants, c.grants);
        EXPECT_EQ(x2Button->activeSelf(), c.grants == 0) << "the x2 control stays for another try";
        // The row with no video ready is left out, since the service is still not ready and a
        // retry would show nothing. For the skipped and failed rows the count goes from 0 to 1, so
        // an unfinished video must not use up the reward.
        if (c.grants == 0 && c.ready) {
            service->result = ShowResult::Finished;
            ads->VideoEndBattleBonus();
            world.Step(2);
            EXPECT_EQ(grants, 1) << "a retry after a skip or a failure can still earn it";
        }
        // ADS still holds this row's reward, whose counter is about to go out of scope. The next
        // row replaces the reward before it shows anything.
        Object::DestroyImmediate(endWindow);
    }
}

// The player presses x2 (or takes the revival) and leaves before the video
// ends: the result must not touch the battle that is gone, nor the one that
// replaced it.
TEST_F(AdsTest, AResultThatComesAfterItsSceneHasGoneDoesNothing) {
    SceneManager::Register("ads_test_next", [](Scene& scene) { scene.CreateGameObject("NextBattle"); });
    AddOverlay();
    CharacterStats* player = DeadPlayer();
    ads->resurrectionReward = ADS::ReviveFighter(*player);
    int oldBonus = 0;
    // The reward is tied to the overlay's component here, so it loses its owner when the battle's
    // scene is unloaded.
    ads->endBattleBonusReward = {ui, [&oldBonus] { ++oldBonus; }};
    // Results now wait in the service until DeliverHeld(), which lets the scene change between the
    // press and the result.
    service->holdResults = true;
    ads->PlayerResurrection();
    ads->VideoEndBattleBonus();
    ASSERT_EQ(service->pendingResults(), 2);

    // Unloads the battle. The pointers player, ui and window refer to destroyed objects from here
    // on, so the rest of the test leaves them alone.
    ASSERT_TRUE(world.engine.LoadSceneNow("ads_test_next"));
    int newBonus = 0;
    GameObject* next = FindGameObject("NextBattle");
    ASSERT_NE(next, nullptr);
    // Set before the held results are delivered, on purpose. If ADS looked up the reward when the
    // result arrives and not when the video was asked for, newBonus would become 1 here.
    ads->endBattleBonusReward = {next, [&newBonus] { ++newBonus; }};
    service->DeliverHeld();
    world.Step(2);
    EXPECT_EQ(oldBonus, 0);
    EXPECT_EQ(newBonus, 0) << "the new battle's reward was not the one this video was for";
    EXPECT_TRUE(ads->IsAlive()) << "ADS outlives the scene";
}

// A service that breaks its word and reports one video twice.
class EchoingService : public Component, public AdvertisingService {
public:
    // Keeps the callback without calling it, so the test chooses when the result comes and how
    // often.
    ResultCallback held;
    bool IsSupported() const override { return true; }
    void Initialize(const std::string&, bool) override {}
    bool IsReady() const override { return true; }
    bool IsReady(std::string_view) const override { return true; }
    void Show(std::string_view) override {}
    void Show(std::string_view, ResultCallback onResult) override { held = std::move(onResult); }
};

TEST(AdsServiceTest, AnUnsupportedServiceIsLeftAlone) {
    testing::HeadlessWorld world;
    GameObject* object = world.Create("ADS");
    auto* unsupported = object->AddComponent<ScriptedAdvertisingService>();
    // Has to be set before the step, because that is when ADS starts up and asks whether the
    // service is supported.
    unsupported->supported = false;
    object->AddComponent<ADS>();
    world.Step();
    EXPECT_EQ(unsupported->initializeCount, 0);
}

TEST(AdsServiceTest, AServiceThatReportsTwiceIsHeardOnce) {
    testing::HeadlessWorld world;
    GameObject* object = world.Create("ADS");
    auto* service = object->AddComponent<EchoingService>();
    auto* ads = object->AddComponent<ADS>();
    world.Step();
    int grants = 0;
    ads->endBattleBonusReward = {object, [&grants] { ++grants; }};
    ads->VideoEndBattleBonus();
    ASSERT_TRUE(service->held);
    // No step follows the two calls, so the count of 1 also shows that the reward runs inside the
    // result callback. The second report must find nothing left to grant.
    service->held(ShowResult::Finished);
    service->held(ShowResult::Finished);
    EXPECT_EQ(grants, 1);
}

TEST(AdsWithoutServiceTest, EveryStepDoesNothingAndTheSetupErrorIsLogged) {
    testing::HeadlessWorld world;
    auto* ads = world.Create("ADS")->AddComponent<ADS>();
    world.Step();
    EXPECT_TRUE(Log::Contains("no AdvertisingService beside it"));
    // Three exits make a full round, so the one that would show an interstitial is among them and
    // has to cope without a service.
    for (int i = 0; i < 3; ++i) ads->UpdateNumberFightsBeforeAdvertising();
    ads->PlayerResurrection();
    ads->VideoEndBattleBonus();
    ads->VideoStart();
    EXPECT_EQ(ads->numberFightsBeforeAdvertising, 0);
    // The press spends the revival even when there is no service to show a video.
    EXPECT_FALSE(ads->canResurrection);
}

}  // namespace
}  // namespace qm
