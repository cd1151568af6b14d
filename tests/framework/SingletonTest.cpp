// A manager that was missing is remembered as missing until one may have
// appeared, so asking again costs no search of the scene; these are the ways
// one can appear, and each must be found at the next access.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

class Late : public Singleton<Late> {};

// A manager seen by lower layers through an interface of its own.
class Facing : public Singleton<Facing> {
public:
    // The name that a miss puts in the log: asking for Facing reports "Can't find Behind!".
    static constexpr const char* kManagerName = "Behind";
};
// One component answers for both classes: once a Behind is added, Facing::instance() and
// Behind::instance() return the same object.
class Behind : public Singleton<Behind, Facing> {};

TEST(SingletonMiss, EveryAccessIsLoggedAndAManagerThatAppearsIsFound) {
    const struct {
        const char* how;
        // Misses inside appear are logged as well, so a case that adds another such access has to
        // raise this number.
        int missesOnTheWay;  // the case's own accesses before the manager appears
        std::function<void(HeadlessWorld&)> appear;
    } cases[] = {
        {"added to an active object", 0, [](HeadlessWorld& w) { w.Create("M")->AddComponent<Late>(); }},
        {"cloned from a template", 1,
         [](HeadlessWorld& w) {
             GameObject* original = w.scene->CreateTemplate("T");
             original->CreateChild("Inner")->AddComponent<Late>();
             // This access also records a miss just before the clone is made, so Instantiate has
             // to make the lookup search again.
             EXPECT_EQ(Late::instance(), nullptr) << "a template is never found";
             Object::Instantiate(original);
         }},
        {"shown with its parent", 1,
         [](HeadlessWorld& w) {
             GameObject* parent = w.Create("Parent");
             parent->SetActive(false);
             parent->CreateChild("M")->AddComponent<Late>();
             EXPECT_EQ(Late::instance(), nullptr) << "hidden, it is not found";
             // The manager's own active flag never changes here; it becomes visible only through
             // its parent.
             parent->SetActive(true);
         }},
        {"moved under an active parent", 1,
         [](HeadlessWorld& w) {
             GameObject* hidden = w.Create("Hidden");
             hidden->SetActive(false);
             GameObject* manager = hidden->CreateChild("M");
             manager->AddComponent<Late>();
             EXPECT_EQ(Late::instance(), nullptr);
             // No SetActive call is involved: the new parent alone makes the manager active, so a
             // change of parent must also end a remembered miss.
             manager->transform().SetParent(&w.Create("Shown")->transform());
         }},
        {"in a scene loaded next", 0,
         [](HeadlessWorld& w) {
             SceneManager::Register("late-manager",
                                    [](Scene& s) { s.CreateGameObject("M")->AddComponent<Late>(); });
             w.engine.LoadSceneNow("late-manager");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        HeadlessWorld world;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Late::instance(), nullptr);
        // A new object without a Late must not change the answer, and the access after it still
        // counts as a miss.
        world.Create("Unrelated");
        EXPECT_EQ(Late::instance(), nullptr);
        c.appear(world);
        Late* found = Late::instance();
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->IsAlive());
        // The 4 is three accesses in the loop and one after "Unrelated". A case with one access of
        // its own comes to 5, and the successful lookup adds nothing.
        EXPECT_EQ(Log::Count("Can't find Late!"), 4 + c.missesOnTheWay) << "each miss logged, none skipped";
    }
}

TEST(SingletonMiss, CountsEveryAccessAsBefore) {
    HeadlessWorld world;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Late::instance(), nullptr);
    EXPECT_EQ(Late::FindInstance(), nullptr);
    EXPECT_EQ(Log::Count("Can't find Late!"), 5) << "FindInstance asks quietly";
}

TEST(SingletonMiss, AnInterfaceMissIsFoundOnceItsManagerIsAdded) {
    HeadlessWorld world;
    EXPECT_EQ(Facing::instance(), nullptr);
    EXPECT_EQ(Log::Count("Can't find Behind!"), 1);
    Behind* manager = world.Create("M")->AddComponent<Behind>();
    EXPECT_EQ(Facing::instance(), manager);
    EXPECT_EQ(Behind::instance(), manager);
}

TEST(SingletonMiss, AMissInOneEngineDoesNotHideAnotherEnginesManager) {
    {
        HeadlessWorld outer;
        EXPECT_EQ(Late::instance(), nullptr);
        // The newer engine is now the one that lookups search, so the miss just remembered for the
        // outer world must not be carried over to it.
        Engine inner;
        Late* manager = inner.CreateScene("inner").CreateGameObject("M")->AddComponent<Late>();
        EXPECT_EQ(Late::instance(), manager);
    }
    HeadlessWorld outer;
    Late* manager = outer.Create("M")->AddComponent<Late>();
    {
        // The reverse case: the outer manager has to stay hidden while this engine exists, and be
        // found again once the block's end has destroyed it.
        auto inner = std::make_unique<Engine>();
        inner->CreateScene("inner");
        EXPECT_EQ(Late::instance(), nullptr) << "the outer engine's objects are not this one's";
    }
    EXPECT_EQ(Late::instance(), manager);
}

}  // namespace
}  // namespace qm
