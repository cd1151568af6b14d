// The scene's object list and the engine's per-frame list leave holes where
// objects go and close them only now and then; what searches, walks and the
// end of the frame show must be the same as if every hole were closed at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;
using Names = std::vector<std::string>;

struct Marker : Component {};

// Notes its Update, and its destruction and freeing, as "label.What".
class Journaled : public Component {
public:
    Journaled(Names* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    Journaled(const Journaled&) = delete;
    ~Journaled() override { journal_->push_back(label_ + ".freed"); }
    void Update() override { journal_->push_back(label_); }
    void OnDestroy() override { journal_->push_back(label_ + ".OnDestroy"); }

private:
    Names* journal_;
    std::string label_;
};

Names NamesOf(const std::vector<Marker*>& markers) {
    Names names;
    for (const Marker* marker : markers) names.push_back(marker->name());
    return names;
}

Names RootNames(const Scene& scene) {
    Names names;
    for (const GameObject* root : scene.GetRootGameObjects()) names.push_back(root->name());
    return names;
}

TEST(SceneList, SearchesKeepCreationOrderWhileMostObjectsGo) {
    HeadlessWorld world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(world.Create("o" + std::to_string(i)));
        objects.back()->AddComponent<Marker>();
    }
    // Three of every four go, by every kind of destruction, over a few
    // frames: far past the point where the holes are closed.
    Names survivors;
    for (int i = 0; i < 40; ++i) {
        if (i % 4 == 1) {
            survivors.push_back("o" + std::to_string(i));
        } else if (i % 4 == 0) {
            Object::DestroyImmediate(objects[static_cast<std::size_t>(i)]);
        } else {
            Object::Destroy(objects[static_cast<std::size_t>(i)], i % 4 == 2 ? 0.0f : 0.05f);
        }
        if (i % 10 == 9) world.Step();
    }
    world.Step(5);
    for (int i = 0; i < 3; ++i) {
        world.Create("new" + std::to_string(i))->AddComponent<Marker>();
        survivors.push_back("new" + std::to_string(i));
    }

    EXPECT_EQ(NamesOf(FindObjectsOfType<Marker>()), survivors);
    EXPECT_EQ(RootNames(*world.scene), survivors);
    EXPECT_EQ(FindObjectOfType<Marker>()->name(), "o1") << "the oldest match is found first";
    EXPECT_EQ(FindGameObject("o0"), nullptr);
    EXPECT_EQ(FindGameObject("new2")->name(), "new2");

    // Moving an object to the persistent scene leaves the rest in their order.
    Object::DontDestroyOnLoad(FindGameObject("o9"));
    survivors.erase(std::find(survivors.begin(), survivors.end(), "o9"));
    survivors.insert(survivors.begin(), "o9");  // the persistent scene is searched first
    EXPECT_EQ(NamesOf(FindObjectsOfType<Marker>()), survivors);
}

// The first-match lookups stop at their match; which object they name must
// still be the oldest active one, past inactive, destroyed and later twins.
TEST(SceneList, FirstMatchLookupsNameTheOldestActiveMatch) {
    HeadlessWorld world;
    GameObject* hidden = world.Create("twin");
    hidden->SetTag("Player");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    GameObject* gone = world.Create("twin");
    gone->SetTag("Player");
    gone->AddComponent<Marker>();
    Object::DestroyImmediate(gone);
    GameObject* first = world.Create("twin");
    first->SetTag("Player");
    GameObject* child = world.Create("child");
    child->transform().SetParent(&first->transform());
    child->AddComponent<Marker>();
    GameObject* later = world.Create("twin");
    later->SetTag("Player");
    later->AddComponent<Marker>();

    EXPECT_EQ(FindWithTag("Player"), first);
    EXPECT_EQ(FindGameObject("twin"), first);
    EXPECT_EQ(FindObjectOfType<Marker>(), child->GetComponent<Marker>());
    EXPECT_EQ(FindWithTag("Nobody"), nullptr);

    first->SetActive(false);  // its child goes dark with it
    EXPECT_EQ(FindWithTag("Player"), later);
    EXPECT_EQ(FindObjectOfType<Marker>(), later->GetComponent<Marker>());
    EXPECT_EQ(FindGameObjectsWithTag("Player"), std::vector<GameObject*>{later});
}

TEST(SceneList, DestroyedObjectsAreFreedAtTheEndOfTheirFrameInTheOrderTheyWent) {
    Names journal;  // outlives the world, whose teardown still reports
    HeadlessWorld world;
    GameObject* a = world.Create("A");
    a->AddComponent<Journaled>(&journal, "a");
    GameObject* b = world.Create("B");
    b->AddComponent<Journaled>(&journal, "b");
    b->CreateChild("BChild")->AddComponent<Journaled>(&journal, "bchild");
    GameObject* c = world.Create("C");
    c->AddComponent<Journaled>(&journal, "c");
    world.Step();

    struct Killer : Component {
        std::vector<GameObject*> victims;
        bool stillReadable = false;
        void Update() override {
            for (GameObject* victim : victims) DestroyImmediate(victim);
            // Gone for every search and handle, but the memory is still there.
            stillReadable = true;
            for (GameObject* victim : victims) stillReadable = stillReadable && victim->destroyed();
            victims.clear();  // freed at the end of this frame
        }
    };
    auto* killer = world.Create("Killer")->AddComponent<Killer>();
    killer->victims = {c, b};  // not the order they were made in; once
    journal.clear();
    world.Step();
    EXPECT_TRUE(killer->stillReadable);
    EXPECT_EQ(journal, (Names{"a", "b", "bchild", "c", "c.OnDestroy", "b.OnDestroy", "bchild.OnDestroy",
                              "c.freed", "b.freed", "bchild.freed"}))
        << "callbacks when destroyed, memory at the end of the frame, in the order destroyed";
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (Names{"a"}));
}

// A scene replaced in the middle of a frame (a test or tool making a fresh
// scene from an Update) takes its objects with it, but their memory stays
// until the frame's walks are over, like any other destruction.
TEST(SceneList, ASceneUnloadedDuringAFrameKeepsItsMemoryUntilTheFrameEnds) {
    HeadlessWorld world;
    struct Replacer : Component {
        explicit Replacer(bool* sawItselfGone) : sawItselfGone_(sawItselfGone) {}
        void Update() override {
            Engine::Get().CreateScene("next");
            // Its object went with the old scene; reading it is still sound.
            *sawItselfGone_ = gameObject().destroyed() && !IsAlive();
        }
        bool* sawItselfGone_;
    };
    bool sawItselfGone = false;
    Ref<Replacer> replacer = world.Create("Replacer")->AddComponent<Replacer>(&sawItselfGone);
    world.Step();
    EXPECT_TRUE(sawItselfGone);
    EXPECT_FALSE(replacer);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "next");
    world.Step();
}

TEST(SceneList, UpdatesKeepEnableOrderWhileMostComponentsStop) {
    Names journal;
    HeadlessWorld world;
    std::vector<Journaled*> parts;
    for (int i = 0; i < 10; ++i)
        parts.push_back(world.Create()->AddComponent<Journaled>(&journal, std::to_string(i)));
    world.Step();
    for (int i : {0, 2, 3, 5, 6, 8, 9}) {
        parts[static_cast<std::size_t>(i)]->SetEnabled(false);
        world.Step();
    }
    parts[5]->SetEnabled(true);
    parts[0]->SetEnabled(true);
    world.Step();  // the two enabled again start
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (Names{"1", "4", "7", "5", "0"})) << "those enabled again come last, in that order";
}

}  // namespace
}  // namespace qm
