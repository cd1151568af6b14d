/*
 * Checks the per-frame walk over the enabled MonoCached components, then how a singleton lookup
 * follows scene changes. Tickers write their labels into the journal of their TickWorld, and Frame
 * steps once and returns the order seen. To change the list in the middle of a walk, a test gives
 * a ticker an onTick action. The expected orders fix what the walk does then: an addition is
 * reached in the same frame, and a removal at or before the current position makes the next ticker
 * miss one tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameAssets.h"
#include "framework/MonoCached.h"
#include "framework/UpdateManager.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// A ticked component that notes its ticks and can run one action on a tick.
class Ticker : public MonoCached {
public:
    // The journal is not owned, so it has to exist for as long as ticks are delivered.
    Ticker(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    std::function<void()> onTick;

    void OnTick() override {
        // Noted before the action runs, so a ticker that destroys itself still appears in that
        // frame.
        journal_->push_back(label_);
        if (onTick) {
            // The action may destroy this ticker, and the member with it, so it is moved to a
            // local first and nothing of the object is touched after the call. Clearing the member
            // makes it run on one tick only.
            auto action = std::move(onTick);
            onTick = nullptr;
            action();
        }
    }

private:
    std::vector<std::string>* journal_;
    std::string label_;
};

struct TickWorld : HeadlessWorld {
    std::vector<std::string> journal;
    TickWorld() { Create("UpdateManager")->AddComponent<UpdateManager>(); }
    Ticker* Add(const std::string& label) { return Create(label)->AddComponent<Ticker>(&journal, label); }
    std::vector<std::string> Frame() {
        journal.clear();
        Step();
        return journal;
    }
};

using Names = std::vector<std::string>;

TEST(TickWalk, TicksInRegistrationOrderOncePerFrame) {
    TickWorld world;
    world.Add("a");
    world.Add("b");
    world.Add("c");
    EXPECT_EQ(world.Frame(), (Names{"a", "b", "c"}));
    EXPECT_EQ(world.Frame(), (Names{"a", "b", "c"}));
}

TEST(TickWalk, ComponentEnabledDuringTheWalkIsTickedInTheSameFrameLast) {
    TickWorld world;
    Ticker* a = world.Add("a");
    world.Add("b");
    Ticker* late = world.Add("late");
    // Disabled before the first frame, so it is not listed when the walk starts. Enabling it
    // appends it behind b, where the walk has yet to come.
    late->SetEnabled(false);
    a->onTick = [late] { late->SetEnabled(true); };
    EXPECT_EQ(world.Frame(), (Names{"a", "b", "late"}));
    EXPECT_EQ(world.Frame(), (Names{"a", "b", "late"}));
}

TEST(TickWalk, RemovalDuringOwnTickMakesTheNextMissExactlyOneTick) {
    TickWorld world;
    Ticker* a = world.Add("a");
    world.Add("b");
    world.Add("c");
    // With a at position 0 gone, b slides into 0 while the walk moves on to 1, which is now c. The
    // next frame starts over and reaches b.
    a->onTick = [a] { Object::DestroyImmediate(&a->gameObject()); };  // a popup that removes itself at once
    EXPECT_EQ(world.Frame(), (Names{"a", "c"}));
    EXPECT_EQ(world.Frame(), (Names{"b", "c"}));
}

TEST(TickWalk, DisablingBeforeOrAfterTheCurrentPosition) {
    TickWorld world;
    Ticker* a = world.Add("a");
    Ticker* b = world.Add("b");
    world.Add("c");
    Ticker* d = world.Add("d");
    // This runs at position 1 of a, b, c, d. Without a and d the list is b, c, so position 2 is
    // past its end and the frame stops after b.
    b->onTick = [a, d] {
        a->SetEnabled(false);  // before: shifts the rest, so c is skipped this frame
        d->SetEnabled(false);  // after: simply never visited
    };
    EXPECT_EQ(world.Frame(), (Names{"a", "b"}));
    EXPECT_EQ(world.Frame(), (Names{"b", "c"}));
}

TEST(TickWalk, DisabledGetsNoTickAndReEnabledMovesToTheEnd) {
    TickWorld world;
    Ticker* a = world.Add("a");
    world.Add("b");
    a->SetEnabled(false);
    EXPECT_EQ(world.Frame(), (Names{"b"}));
    a->SetEnabled(true);
    EXPECT_EQ(world.Frame(), (Names{"b", "a"}));
    a->gameObject().SetActive(false);
    EXPECT_EQ(world.Frame(), (Names{"b"})) << "hiding the object unregisters it too";
}

TEST(TickWalk, ListHoldsExactlyTheEnabledTickers) {
    // The list is static and shared by the whole process, so the test compares with its size
    // beforehand and not with zero.
    std::size_t before = MonoCached::allTicks.size();
    {
        TickWorld world;
        world.Add("a");
        world.Add("b");
        EXPECT_EQ(MonoCached::allTicks.size(), before + 2);
    }
    EXPECT_EQ(MonoCached::allTicks.size(), before) << "destroyed with their scene, they leave the list";
}

class Manager : public Singleton<Manager> {};

TEST(SingletonLookup, MissingManagerIsLoggedOnEveryAccess) {
    HeadlessWorld world;
    EXPECT_EQ(Manager::instance(), nullptr);
    EXPECT_EQ(Manager::instance(), nullptr);
    EXPECT_EQ(Log::Count("Can't find Manager!"), 2);
}

TEST(SingletonLookup, FindsTheNewSceneInstanceAfterASceneChange) {
    HeadlessWorld world;
    SceneManager::Register("with-manager",
                           [](Scene& scene) { scene.CreateGameObject("M")->AddComponent<Manager>(); });
    world.engine.LoadSceneNow("with-manager");
    Manager* first = Manager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager::instance(), first) << "cached";
    Ref<Manager> firstRef = first;

    world.engine.LoadSceneNow("with-manager");
    EXPECT_FALSE(firstRef);
    Manager* second = Manager::instance();
    ASSERT_NE(second, nullptr);
    // A new object may get the address of a destroyed one, so the comparison goes through Ref and
    // not through raw pointers.
    EXPECT_NE(Ref<Manager>(second), firstRef) << "never the destroyed one of the previous scene";
    EXPECT_TRUE(second->IsAlive());
    // Has to come before the GameAssets lookup, which logs a miss of its own.
    EXPECT_FALSE(Log::Contains("Can't find"));

    GameAssets* assets = GameAssets::instance();
    EXPECT_EQ(assets, nullptr);
    EXPECT_TRUE(Log::Contains("Can't find GameAssets!"));
}

TEST(SingletonLookup, PersistentManagerKeepsItsInstance) {
    HeadlessWorld world;
    SceneManager::Register("boot-like", [](Scene& scene) {
        GameObject* object = scene.CreateGameObject("Keeper");
        object->AddComponent<Manager>();
        Object::DontDestroyOnLoad(object);
    });
    // Builds nothing, so a manager found after this load can only be the one carried over.
    SceneManager::Register("plain", [](Scene&) {});
    world.engine.LoadSceneNow("boot-like");
    Manager* kept = Manager::instance();
    world.engine.LoadSceneNow("plain");
    EXPECT_EQ(Manager::instance(), kept);
}

}  // namespace
}  // namespace qm
