// The game's own advertising service, headless: when its ads are ready, how
// a card ends and what it reports, and that it keeps the game's hands off
// while it is up.
#include "ads/HouseAdService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ads/HouseAdCard.h"
#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "platform/ui/testing/UiDriver.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

constexpr std::string_view kRewarded = HouseAdService::kRewardedPlacement;
constexpr std::string_view kInterstitial = HouseAdService::kInterstitialPlacement;

class HouseAdServiceTest : public ::testing::Test {
protected:
    HouseAdServiceTest() {
        // The tests that click, tap or press Escape need the input system. The service sits in the
        // persistent scene so that it survives a scene load.
        world.engine.AddSystem<InputSystem>();
        GameObject* object = world.engine.persistentScene().CreateGameObject("ADS");
        service = object->AddComponent<HouseAdService>();
    }

    /// Initialised and past the wait for the first ad.
    void MakeReady() {
        // Waits a tenth of a second past the threshold, so rounding in the frame steps cannot
        // leave the ad just short of ready. A failed ASSERT returns from this helper only; the
        // calling test carries on.
        service->Initialize("5418203", false);
        world.StepSeconds(service->readyAfterSeconds + 0.1f);
        ASSERT_TRUE(service->IsReady(kRewarded));
    }

    /// Shows `placement`, recording every result with the frame it came in.
    void ShowRecorded(std::string_view placement) {
        // Results are collected in a list and not in a single value, so a card that reports twice
        // is noticed. The frame numbers let a test measure how long the card was up.
        service->Show(placement, [this](ShowResult result) {
            results.push_back(result);
            resultFrames.push_back(Time::frameCount());
        });
    }

    testing::HeadlessWorld world;
    HouseAdService* service = nullptr;
    std::vector<ShowResult> results;
    std::vector<std::int64_t> resultFrames;
};

TEST_F(HouseAdServiceTest, AdsAreReadyAFewSecondsAfterInitialisation) {
    EXPECT_TRUE(service->IsSupported());
    EXPECT_FALSE(service->IsReady()) << "not before initialisation";
    service->Initialize("5418203", false);
    EXPECT_FALSE(service->IsReady());
    // Brackets the threshold: 0.1 seconds before it nothing is ready, and 0.1 seconds after it
    // both placements are.
    world.StepSeconds(service->readyAfterSeconds - 0.1f);
    EXPECT_FALSE(service->IsReady(kRewarded));
    world.StepSeconds(0.2f);
    EXPECT_TRUE(service->IsReady());
    EXPECT_TRUE(service->IsReady(kInterstitial));
    EXPECT_TRUE(service->IsReady(kRewarded));
    EXPECT_FALSE(service->IsReady("banner")) << "only the two placements";
}

TEST_F(HouseAdServiceTest, ARewardedCardWatchedToTheEndReportsFinishedOnce) {
    MakeReady();
    const std::int64_t shownAt = Time::frameCount();
    ShowRecorded(kRewarded);
    EXPECT_TRUE(results.empty()) << "never inside the show call";
    ASSERT_NE(service->card(), nullptr);
    EXPECT_TRUE(service->showing());
    EXPECT_FALSE(service->IsReady(kRewarded)) << "one ad at a time";
    EXPECT_FALSE(service->IsReady(kInterstitial));

    std::vector<int> shownNumbers;
    // The limit of 1000 frames turns a card that never ends into a failed check instead of an
    // endless loop.
    while (results.empty() && Time::frameCount() < shownAt + 1000) {
        const int shown = service->card()->countdownShown();
        // Notes a number only when it changes, which reduces many frames to the sequence the
        // player sees.
        if (shownNumbers.empty() || shownNumbers.back() != shown) shownNumbers.push_back(shown);
        world.Step();
    }
    ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    // Turns the frames between the show call and the result into seconds. Two frames of slack
    // cover the frame in which the card starts and the one in which it ends.
    EXPECT_NEAR(static_cast<float>(resultFrames[0] - shownAt) * testing::HeadlessWorld::kFrame,
                service->rewardedSeconds, 2.0f * testing::HeadlessWorld::kFrame);
    // The list ends at 1 and not at 0, so a started second counts as a whole one: with 0.4 seconds
    // left the card still shows 1.
    EXPECT_EQ(shownNumbers, (std::vector<int>{6, 5, 4, 3, 2, 1})) << "the countdown, whole seconds";
    // A closed card is hidden and not destroyed, so card() can still be read after the result.
    EXPECT_FALSE(service->card()->gameObject().activeSelf()) << "the card closes itself";
    EXPECT_EQ(service->card()->transform().Find("TestBadge")->gameObject().GetComponent<Text>()->text(), "")
        << "no test badge out of test mode";
    EXPECT_TRUE(service->IsReady(kRewarded)) << "the next ad is ready at once";
    // Half a minute is not needed here: a repeated report would come from the frames just after
    // closing, and these 30 steps cover them.
    world.Step(30);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HouseAdServiceTest, ClosingARewardedCardEarlyReportsSkipped) {
    MakeReady();
    testing::UiDriver ui(world.engine);
    // Both ways of closing run on the same service, so the second round also needs an ad to be
    // ready soon after a skip.
    for (const char* how : {"the close control", "Escape"}) {
        SCOPED_TRACE(how);
        results.clear();
        ShowRecorded(kRewarded);
        world.StepSeconds(1.0f);
        // Compared as a string_view, because == on two char pointers would compare addresses and
        // not the text.
        if (std::string_view(how) == "Escape") {
            // The key has to be down during a step to be seen. Its release is passed on by the
            // step at the end of the round.
            Input::InjectKey(KeyCode::Escape, true);
            world.Step();
            Input::InjectKey(KeyCode::Escape, false);
        } else {
            ASSERT_TRUE(ui.Click("HouseAd/Close"));
        }
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
        EXPECT_FALSE(service->showing());
        world.Step();
    }
}

TEST_F(HouseAdServiceTest, WhileACardIsUpThePressesMeantForTheGameReachNothing) {
    Canvas* canvas = CreateOverlayCanvas(*world.scene, "Overlay", {1280.0f, 720.0f}, 0.5f);
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "AttackButton", {300.0f, 300.0f});
    auto* button = rect->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(rect->gameObject().AddComponent<Image>());
    int presses = 0;
    button->onClick.AddListener([&presses] { ++presses; });
    MakeReady();
    testing::UiDriver ui(world.engine);

    ShowRecorded(kInterstitial);
    world.StepSeconds(0.5f);
    ui.Tap(testing::UiDriver::CenterOf(rect->gameObject()));
    EXPECT_EQ(presses, 0) << "the dimmed screen takes the press";
    // Half a second has already gone by, so waiting the full length again takes the card past its
    // end.
    world.StepSeconds(service->interstitialSeconds);
    ASSERT_FALSE(service->showing());
    // The same tap as before, now without a card. Without this check a button that could never be
    // hit would also give 0 presses above.
    ui.Tap(testing::UiDriver::CenterOf(rect->gameObject()));
    EXPECT_EQ(presses, 1);
}

TEST_F(HouseAdServiceTest, AnInterstitialEndsItselfAndClosingItEarlyIsNoSkip) {
    MakeReady();
    // Shown without a callback, so the card also has to end properly when nobody waits for its
    // result.
    service->Show(kInterstitial);
    EXPECT_TRUE(service->showing());
    world.StepSeconds(service->interstitialSeconds + 0.1f);
    EXPECT_FALSE(service->showing());

    ShowRecorded(kInterstitial);
    world.StepSeconds(1.0f);
    // The result is checked with no step in between: Close() reports before it returns.
    service->card()->Close();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished})
        << "an interstitial has no reward to skip";
}

TEST(HouseAdServiceFailureTest, AShowItCannotServeFailsInTheNextFrame) {
    struct Case {
        const char* name;
        bool supported;
        bool initialise;
        std::string_view placement;
        const char* logged;
    };
    const Case cases[] = {
        {"not yet ready", true, false, kRewarded, ""},
        {"an unknown placement", true, true, "banner", "no placement 'banner'"},
        {"ads off", false, true, kRewarded, "ads are off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row, so no readiness or open card carries over from the one
        // before.
        testing::HeadlessWorld other;
        auto* fresh = other.Create("ADS")->AddComponent<HouseAdService>();
        fresh->supported = c.supported;
        // The wait goes past the loading time, so the last two rows fail for their placement or
        // for switched-off ads and not because the ad was still loading.
        if (c.initialise) {
            fresh->Initialize("5418203", false);
            other.StepSeconds(fresh->readyAfterSeconds + 0.1f);
        }
        EXPECT_EQ(fresh->IsSupported(), c.supported);
        // Empty means that nothing has been reported yet. An empty optional never equals Failed,
        // so a result that does not come fails the later check too.
        std::optional<ShowResult> result;
        fresh->Show(c.placement, [&result](ShowResult r) { result = r; });
        EXPECT_FALSE(result) << "not inside the show call";
        other.Step();
        EXPECT_EQ(result, ShowResult::Failed);
        EXPECT_FALSE(fresh->showing());
        if (*c.logged) {
            EXPECT_TRUE(Log::Contains(c.logged));
        }
    }
}

TEST_F(HouseAdServiceTest, ACardPlaysOnOverASceneLoad) {
    SceneManager::Register("house_ad_next", [](Scene& scene) { scene.CreateGameObject("Menu"); });
    MakeReady();
    ShowRecorded(kRewarded);
    world.StepSeconds(1.0f);
    ASSERT_TRUE(world.engine.LoadSceneNow("house_ad_next"));
    EXPECT_TRUE(service->showing());
    // One second was played before the load, so the full length again is more than enough. A card
    // restarted by the load would finish too, but one destroyed with the old scene would not.
    world.StepSeconds(service->rewardedSeconds);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

// The card speaks the interface language: its words come from the scene's
// Localization, the taglines in turn, the reward line only on a rewarded
// card and the test badge only in test mode.
TEST_F(HouseAdServiceTest, TheCardsWordsComeFromTheLanguageDocument) {
    auto* words = world.Create("Localization")->AddComponent<Localization>();
    const std::optional<std::string> english = Resources::LoadText("XML/Localization_EN");
    ASSERT_TRUE(english);
    ASSERT_TRUE(LocalizationDocument::Parse(*english, "XML/Localization_EN", words->LocalizationXML));
    // Finds the element again on each call, so it reads the text as it stands at that moment.
    auto text = [](const char* path) { return testing::UiDriver::Find(path)->GetComponent<Text>()->text(); };

    service->Initialize("5418203", true);
    world.StepSeconds(service->readyAfterSeconds + 0.1f);
    ShowRecorded(kRewarded);
    world.StepSeconds(0.5f);
    EXPECT_EQ(text("HouseAd/Card/Title"), "Quillmarsh");
    EXPECT_EQ(text("HouseAd/Card/Tagline"), words->TakeTextLocalization("Ads", "Tagline1"));
    EXPECT_EQ(text("HouseAd/Card/RewardHint"), words->TakeTextLocalization("Ads", "RewardHint"));
    EXPECT_EQ(text("HouseAd/TestBadge"), words->TakeTextLocalization("Ads", "TestAd"));
    // Half a second has been played already, so this lands about half a second into the second
    // tagline, clear of the moment of change.
    world.StepSeconds(HouseAdCard::kTaglineSeconds);
    EXPECT_EQ(text("HouseAd/Card/Tagline"), words->TakeTextLocalization("Ads", "Tagline2"));
    service->card()->Close();

    world.Step();
    // The rewarded card came first, so a reward line left over from it would still be visible on
    // this one.
    service->Show(kInterstitial);
    world.Step();
    EXPECT_EQ(text("HouseAd/Card/RewardHint"), "");
}

}  // namespace
}  // namespace qm
