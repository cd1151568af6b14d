/*
 * Runs coroutines on a component in a headless world and checks in which frames they resume and
 * when they stop. Waiter's bodies write the current frame number into resumedAt around their
 * waits, and the tests step the world and compare those numbers. Frames last 1/60 s, so waits
 * given in seconds come out as exact frame counts.
 */
#include <gtest/gtest.h>

#include "platform/core/Coroutine.h"
#include "platform/core/Time.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

class Waiter : public Component {
public:
    std::vector<std::int64_t> resumedAt;  // frame numbers

    Coroutine WaitSeconds(float seconds) {
        resumedAt.push_back(Time::frameCount());
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(Time::frameCount());
    }
    Coroutine TwoFrames() {
        co_await NextFrame{};
        resumedAt.push_back(Time::frameCount());
        co_await NextFrame{};
        resumedAt.push_back(Time::frameCount());
    }
    // Has no end of its own, so it goes on until its object is destroyed or it is told to stop.
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame{};
            resumedAt.push_back(Time::frameCount());
        }
    }
};

TEST(Coroutines, WaitsAreCountedInFrames) {
    struct Case {
        float seconds;
        std::int64_t framesLater;  // at 1/60 s per frame
    };
    // At 60 frames a second, 0.5 s is 30 frames and 0.1 s is 6; a wait of zero still takes one
    // frame.
    const Case cases[] = {{0.5f, 30}, {0.0f, 1}, {1.0f / 60.0f, 1}, {0.1f, 6}, {1.0f, 60}};
    for (const Case& c : cases) {
        HeadlessWorld world;
        world.Step();
        auto* waiter = world.Create()->AddComponent<Waiter>();
        waiter->StartCoroutine(waiter->WaitSeconds(c.seconds));
        ASSERT_EQ(waiter->resumedAt.size(), 1u) << "the body runs at once up to its first wait";
        // Five spare frames let a late resume be recorded too, so it shows up as a wrong
        // difference and not as a missing entry.
        world.Step(static_cast<int>(c.framesLater) + 5);
        ASSERT_EQ(waiter->resumedAt.size(), 2u) << c.seconds;
        EXPECT_EQ(waiter->resumedAt[1] - waiter->resumedAt[0], c.framesLater) << c.seconds << " s";
    }
}

TEST(Coroutines, NextFrameResumesOncePerFrame) {
    HeadlessWorld world;
    auto* waiter = world.Create()->AddComponent<Waiter>();
    std::int64_t start = Time::frameCount();
    waiter->StartCoroutine(waiter->TwoFrames());
    world.Step(5);
    // Five frames pass but only two entries appear, as the body ends after its second wait.
    EXPECT_EQ(waiter->resumedAt, (std::vector<std::int64_t>{start + 1, start + 2}));
}

TEST(Coroutines, StopWhenTheirObjectIsDestroyedOrOnRequest) {
    HeadlessWorld world;
    auto* destroyed = world.Create()->AddComponent<Waiter>();
    auto* stopped = world.Create()->AddComponent<Waiter>();
    destroyed->StartCoroutine(destroyed->Forever());
    stopped->StartCoroutine(stopped->Forever());
    world.Step(3);
    ASSERT_EQ(destroyed->resumedAt.size(), 3u);
    ASSERT_EQ(stopped->resumedAt.size(), 3u);
    // Taken before the destruction, because the component pointer cannot be used to reach the
    // object afterwards.
    Ref<GameObject> gone = &destroyed->gameObject();
    Object::DestroyImmediate(gone.Get());
    stopped->StopAllCoroutines();
    world.Step(3);  // the destroyed waiter's memory is gone; only its handle is checked
    EXPECT_FALSE(gone);
    EXPECT_EQ(stopped->resumedAt.size(), 3u);
}

}  // namespace
}  // namespace qm
