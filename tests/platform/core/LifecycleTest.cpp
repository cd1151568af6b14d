/*
 * Pins down when the engine makes each lifecycle call, when destruction and scene loads take
 * effect, and what the searches and handles see afterwards. Recorder writes its calls into a
 * journal owned by the test, which is compared entry by entry after stepping the world. Spawner,
 * Switcher and Napper change the set of live components from inside the engine's own walk, where
 * the order of calls matters most. Components run in the order they were enabled, and several
 * tests arrange their objects around that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// Records every lifecycle call into a shared journal as "name.Call".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { journal_->push_back(label_ + "." + call); }
    // Borrowed from the test. Locals are destroyed in reverse order, so a vector declared before
    // the world is still there when teardown writes to it.
    std::vector<std::string>* journal_;
    std::string label_;
};

TEST(Lifecycle, CallsComeInTheDocumentedOrder) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    HeadlessWorld world;
    GameObject* object = world.Create("A");
    object->AddComponent<Recorder>(&journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    world.Step();
    world.Step();
    Object::Destroy(object);
    // Two calls on creation, three in the first frame with Start, and two in the second make 7.
    // The object marked for destruction still gets a full Update and LateUpdate in the third frame
    // before OnDisable and OnDestroy.
    EXPECT_EQ(journal.size(), 7u) << "Destroy waits for the end of the frame";
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate", "a.Update",
                                                 "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    HeadlessWorld world;
    GameObject* parent = world.Create("Parent");
    GameObject* child = parent->CreateChild("Child");
    // Switched off before the component is added, so the child is already inactive through its
    // parent and Awake is held back.
    parent->SetActive(false);
    child->AddComponent<Recorder>(&journal, "c");
    world.Step();
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent's flag was changed; the child keeps its own and is inactive just through the
    // hierarchy.
    EXPECT_TRUE(child->activeSelf());
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    HeadlessWorld world;
    GameObject* object = world.Create();
    auto* recorder = object->AddComponent<Recorder>(&journal, "r");
    // Disabled before the first frame, so Start has not run yet. It stays pending for as long as
    // the component is off.
    recorder->SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    // Awake is not repeated, while the pending Start now runs in the next frame, ahead of the
    // first Update.
    recorder->SetEnabled(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable",
                                                 "r.Start", "r.Update", "r.LateUpdate"}));
}

// Creates a new object (with a recorder) from its Update, and destroys a
// victim at once, in the middle of the engine's walk.
class Spawner : public Component {
public:
    Spawner(std::vector<std::string>* journal, Ref<GameObject> victim) : journal_(journal), victim_(victim) {}
    void Update() override {
        // Acts once only; a second round would spawn another recorder and add entries to the next
        // frame's journal.
        if (done_) return;
        done_ = true;
        // Spawned before the victim is destroyed, which is why new.Awake and new.OnEnable come
        // ahead of victim.OnDisable in the journal.
        gameObject().scene()->CreateGameObject("Spawned")->AddComponent<Recorder>(journal_, "new");
        DestroyImmediate(victim_.Get());
    }

private:
    std::vector<std::string>* journal_;
    Ref<GameObject> victim_;
    bool done_ = false;
};

TEST(Lifecycle, ObjectsMadeAndDestroyedDuringTheWalk) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    HeadlessWorld world;
    GameObject* victim = world.Create("Victim");
    // Added before the victim's recorder, so the spawner updates first and the victim is gone
    // before its own turn.
    world.Create("Spawner")->AddComponent<Spawner>(&journal, victim);
    victim->AddComponent<Recorder>(&journal, "victim");
    world.Step();  // victim's Start runs before the walk, then the spawner kills it before its Update

    EXPECT_EQ(journal,
              (std::vector<std::string>{"victim.Awake", "victim.OnEnable", "victim.Start", "new.Awake",
                                        "new.OnEnable", "victim.OnDisable", "victim.OnDestroy"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}))
        << "a component made during Update starts and updates from the next frame";
}

// Switches another component off, or destroys its object, from its own Update.
class Switcher : public Component {
public:
    enum class Act { Disable, Destroy };
    Switcher(Component* target, Act act) : target_(target), act_(act) {}
    void Update() override {
        Component* target = target_.Get();
        // Once the target's object is destroyed the handle reads empty, and later frames do
        // nothing.
        if (!target) return;
        if (act_ == Act::Disable) {
            // Repeated in each later frame; disabling a component that is already off reports no
            // second OnDisable, which the test's last check relies on.
            target->SetEnabled(false);
        } else {
            DestroyImmediate(&target->gameObject());
        }
    }

private:
    Ref<Component> target_;
    Act act_;
};

TEST(Lifecycle, AComponentSwitchedOffDuringUpdateGetsNoLateUpdate) {
    const struct {
        Switcher::Act act;
        std::vector<std::string> expected;
    } cases[] = {
        {Switcher::Act::Disable, {"t.Update", "t.OnDisable"}},
        {Switcher::Act::Destroy, {"t.Update", "t.OnDisable", "t.OnDestroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act == Switcher::Act::Disable ? "disabled" : "destroyed");
        std::vector<std::string> journal;  // outlives the world, whose teardown still reports
        HeadlessWorld world;
        auto* target = world.Create("Target")->AddComponent<Recorder>(&journal, "t");
        // Gets Start out of the way, so that the cleared journal begins with the next frame's
        // Update.
        world.Step();
        journal.clear();
        // Enabled after the target, so it acts between the target's Update and LateUpdate.
        world.Create("Switcher")->AddComponent<Switcher>(target, c.act);
        world.Step();
        EXPECT_EQ(journal, c.expected);
        journal.clear();
        world.Step();
        EXPECT_TRUE(journal.empty());
    }
}

TEST(Lifecycle, SceneIsWholeBeforeTheFirstAwake) {
    HeadlessWorld world;
    struct Seeker : Component {
        bool sawOther = false;
        void Awake() override { sawOther = FindWithTag("Other") != nullptr; }
    };
    SceneManager::Register("whole-before-awake", [](Scene& scene) {
        scene.CreateGameObject("First")->AddComponent<Seeker>();
        // Made and tagged after the Seeker was added. If Awake ran inside AddComponent during the
        // build, the search would find nothing and sawOther would stay false.
        scene.CreateGameObject("Second")->SetTag("Other");
    });
    ASSERT_TRUE(world.engine.LoadSceneNow("whole-before-awake"));
    auto* seeker = FindObjectOfType<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->sawOther);
}

TEST(Refs, ReadEmptyAfterEveryKindOfDestruction) {
    HeadlessWorld world;
    GameObject* deferred = world.Create("Deferred");
    GameObject* immediate = world.Create("Immediate");
    GameObject* delayed = world.Create("Delayed");
    GameObject* child = immediate->CreateChild("Child");
    Ref<GameObject> deferredRef = deferred;
    // A handle to a component of the child, so the check covers destruction reaching down through
    // the tree as well as the object named in the call.
    Ref<Transform> childTransform = &child->transform();
    Ref<GameObject> delayedRef = delayed;

    Object::Destroy(deferred);
    EXPECT_TRUE(deferredRef) << "Destroy takes effect at the end of the frame";
    world.Step();
    EXPECT_FALSE(deferredRef);

    Object::DestroyImmediate(immediate);
    EXPECT_FALSE(childTransform) << "children go with their parent";

    Object::Destroy(delayed, 0.5f);
    // At 1/60 s a frame, 0.5 s is 30 frames: still alive after 29, gone after one more.
    world.Step(29);
    EXPECT_TRUE(delayedRef);
    world.Step();
    EXPECT_FALSE(delayedRef) << "destroyed after 0.5 s of frame time";

    SceneManager::Register("empty", [](Scene&) {});
    Ref<GameObject> inOldScene = world.Create("Old");
    world.engine.LoadSceneNow("empty");
    EXPECT_FALSE(inOldScene) << "a scene change destroys the old scene's objects";
}

TEST(Refs, ComponentRemovedAloneLeavesItsObject) {
    std::vector<std::string> journal;
    HeadlessWorld world;
    GameObject* object = world.Create();
    Ref<Recorder> recorder = object->AddComponent<Recorder>(&journal, "r");
    Object::DestroyImmediate(recorder.Get());
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    // Stepping after the removal adds no entry, so OnDestroy remains the last one: the component
    // has left the frame's walks while its object lives on.
    world.Step();
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

TEST(Scenes, LoadReplacesAtEndOfFrameAndPersistentObjectsSurvive) {
    HeadlessWorld world;
    SceneManager::Register("one", [](Scene& scene) { scene.CreateGameObject("InOne")->SetTag("Player"); });
    SceneManager::Register("two", [](Scene& scene) { scene.CreateGameObject("InTwo"); });
    world.engine.LoadSceneNow("one");
    // LoadSceneNow has just replaced the scene the world began with, so the keeper is made in the
    // engine's current one.
    GameObject* keeper = world.engine.activeScene()->CreateGameObject("Keeper");
    // Takes the keeper out of the scene that is about to be replaced, so the load does not destroy
    // it and searches still find it.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "one");
    EXPECT_NE(FindWithTag("Player"), nullptr);

    SceneManager::LoadScene("two");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "one") << "the load waits for the end of the frame";
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "two");
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    EXPECT_NE(FindGameObject("InTwo"), nullptr);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(FindGameObject("Keeper"), keeper);

    // The unknown name is logged during the call and no load is queued, so the active scene is
    // unchanged after the Step.
    SceneManager::LoadScene("no-such-scene");
    EXPECT_TRUE(Log::Contains("no scene is registered as 'no-such-scene'"));
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "two");
}

TEST(Scenes, FindSkipsInactiveUnlessAskedAndNeverSeesTemplates) {
    HeadlessWorld world;
    struct Marker : Component {};
    world.Create("Active")->AddComponent<Marker>();
    GameObject* hidden = world.Create("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    world.scene->CreateTemplate("Template")->AddComponent<Marker>();

    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    // Asking for inactive ones adds Hidden and makes two; the third Marker, on the template, stays
    // out even then.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(FindGameObject("Template"), nullptr);
}

// Counts its LateUpdates and takes itself out of the walk after `awake` of them.
class Napper : public Component {
public:
    explicit Napper(int awake) : awake_(awake) {}
    // Opens the protected resume call to the test, which can then wake the component from outside
    // its own LateUpdate.
    void Wake() { ResumeLateUpdate(); }
    int calls = 0;

protected:
    void LateUpdate() override {
        // With awake_ at 2 it pauses on calls 2, 4 and so on. The count is never reset, so one
        // wake after call 2 gives calls 3 and 4 before the next pause. awake_ must not be zero, as
        // it is the divisor.
        if (++calls % awake_ == 0) PauseLateUpdate();
    }

private:
    int awake_;
};

TEST(Lifecycle, APausedLateUpdateStaysOutUntilResumedAndJoinsOnce) {
    HeadlessWorld world;
    auto* napper = world.Create("Napper")->AddComponent<Napper>(2);
    world.Step(5);
    EXPECT_EQ(napper->calls, 2) << "out of the walk after its second LateUpdate";

    napper->Wake();
    napper->Wake();  // twice: still one place in the walk
    world.Step();
    EXPECT_EQ(napper->calls, 3) << "one call a frame";

    napper->SetEnabled(false);
    world.Step();
    napper->SetEnabled(true);  // still awake: its fourth call pauses it
    world.Step();
    EXPECT_EQ(napper->calls, 4);
    // Paused and disabled are separate states: enabling restores only what the disable took away.
    napper->SetEnabled(false);
    napper->SetEnabled(true);
    world.Step(3);
    EXPECT_EQ(napper->calls, 4) << "paused, and a disable and enable do not wake it";
    napper->SetEnabled(false);
    napper->Wake();  // resumed while disabled: joins when enabled, not before
    world.Step();
    EXPECT_EQ(napper->calls, 4);
    // The wake made while disabled was remembered, so this brings the fifth call.
    napper->SetEnabled(true);
    world.Step();
    EXPECT_EQ(napper->calls, 5);
}

}  // namespace
}  // namespace qm
