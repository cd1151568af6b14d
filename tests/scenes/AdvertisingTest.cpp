// The run's advertising object as the game makes it at start-up.
#include "scenes/Advertising.h"

#include <gtest/gtest.h>

#include "ads/ADS.h"
#include "ads/HouseAdService.h"
#include "platform/core/Scene.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Follows one object through creation, a repeated creation call and a scene load, comparing
// pointers to show that it is never replaced.
TEST(AdvertisingTest, MadeOnceAtStartUpItOutlivesEverySceneLoad) {
    testing::HeadlessWorld world;
    SceneManager::Register("advertising_test_a", [](Scene& scene) { scene.CreateGameObject("A"); });
    ADS* ads = CreateAdvertising(world.engine, true);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(CreateAdvertising(world.engine, true), ads) << "a second call gives the first object";
    // The service is looked at only after a frame has run.
    world.Step();
    auto* service = dynamic_cast<HouseAdService*>(ads->service());
    ASSERT_NE(service, nullptr) << "ADS talks to the game's house-ad service";
    EXPECT_TRUE(service->initialized());

    // Set by hand before the load: finding the same values afterwards shows that the state was
    // carried over and not set up anew.
    ads->numberFightsBeforeAdvertising = 2;
    ads->canResurrection = false;
    ASSERT_TRUE(world.engine.LoadSceneNow("advertising_test_a"));
    world.Step();
    // Fatal, because the lines below read through `ads`.
    ASSERT_TRUE(ads->IsAlive());
    EXPECT_EQ(ADS::instance(), ads);
    EXPECT_EQ(ads->numberFightsBeforeAdvertising, 2) << "the counter carries from battle to battle";
    EXPECT_FALSE(ads->canResurrection);
}

TEST(AdvertisingTest, WithAdsOffTheServiceIsUnsupportedAndNeverInitialised) {
    testing::HeadlessWorld world;
    ADS* ads = CreateAdvertising(world.engine, false);
    world.Step();
    auto* service = dynamic_cast<HouseAdService*>(ads->service());
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->IsSupported());
    EXPECT_FALSE(service->initialized());
    // Waits a second beyond the service's own delay, so that "not ready" cannot merely mean that
    // the test looked too early.
    world.StepSeconds(service->readyAfterSeconds + 1.0f);
    EXPECT_FALSE(service->IsReady(ADS::kRewardedPlacement));
    EXPECT_FALSE(Log::Contains("ads are off")) << "ADS does not even try";
}

}  // namespace
}  // namespace qm
