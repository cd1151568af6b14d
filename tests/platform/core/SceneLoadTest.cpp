// Loading a scene in steps over several frames while the shown scene keeps
// running: what is found and woken when, the progress, and cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// Counts its own frames and wakes, so a test sees which scene runs.
class Ticker : public Component {
public:
    // Goes up once per instance, so a second wake of the same object would show as 2.
    int awakes = 0;
    int updates = 0;

protected:
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
};

// Carried by built objects alone. The loader has a Ticker but no Marker, so a search for Marker
// can't be answered by the shown scene.
class Marker : public Component {};

// Three steps of weights 1, 2 and 1; each makes one object and records what
// it could find while it ran.
struct StagedFixture {
    // One entry for each step run, in order. The steps write here through a captured this, so the
    // fixture has to outlive the load.
    std::vector<std::string> seenDuringSteps;

    void Register(const std::string& name) {
        SceneManager::RegisterStaged(name, [this] {
            std::vector<SceneBuildStep> steps;
            // Progress is the weight done over the total of 4: 1/4 = 0.25, then 3/4 = 0.75, then
            // 4/4 = 1.
            const float weights[] = {1.0f, 2.0f, 1.0f};
            for (int i = 0; i < 3; ++i) {
                // The index is captured by value because the steps run frames later, long after
                // this loop has ended.
                steps.push_back({weights[i], [this, i](Scene& scene) {
                                     GameObject* made = scene.CreateGameObject("Built" + std::to_string(i));
                                     made->AddComponent<Ticker>();
                                     made->AddComponent<Marker>();
                                     // The object just made already has a Ticker, so "none" would
                                     // mean that a search inside a step misses the scene being
                                     // built.
                                     const Ticker* any = FindObjectOfType<Ticker>();
                                     seenDuringSteps.push_back(any ? any->gameObject().name() : "none");
                                 }});
            }
            return steps;
        });
    }
};

TEST(SceneLoad, StepsRunOneAFrameWhileTheShownSceneRunsAndTheSceneWakesAfterTheLast) {
    HeadlessWorld world;
    StagedFixture staged;
    staged.Register("staged");
    GameObject* loader = world.Create("Loader");
    auto* loaderTicker = loader->AddComponent<Ticker>();
    // A Ref turns false once its object is destroyed. The raw loader pointer would dangle after
    // the swap and couldn't be tested.
    const Ref<GameObject> loaderRef = loader;

    std::shared_ptr<const SceneLoadOperation> load = SceneManager::LoadSceneAsync("staged");
    ASSERT_TRUE(load);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    const float expected[] = {0.25f, 0.75f};
    for (float share : expected) {
        // One frame runs exactly one build step, whatever its weight.
        world.Step();
        EXPECT_FLOAT_EQ(load->progress(), share);
        EXPECT_FALSE(load->isDone());
        EXPECT_TRUE(loaderRef) << "the loader keeps running until the new scene is whole";
        EXPECT_EQ(FindObjectOfType<Marker>(), nullptr) << "a scene being built is not found";
    }
    // Read before the next Step, since that frame destroys the loader and its Ticker with it.
    EXPECT_EQ(loaderTicker->updates, 2);
    // The last build step, the swap and the waking all happen within this one frame.
    world.Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_FALSE(loaderRef) << "the loaded scene replaced the shown one";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "staged");
    std::vector<Ticker*> woken = FindObjectsOfType<Ticker>();
    ASSERT_EQ(woken.size(), 3u);
    // Three objects, each woken once: none woke early while its scene was incomplete, and none
    // woke twice at the swap.
    for (Ticker* ticker : woken) EXPECT_EQ(ticker->awakes, 1);
    // Each step saw its own scene only: the first object built, never the loader's.
    EXPECT_EQ(staged.seenDuringSteps, (std::vector<std::string>{"Built0", "Built0", "Built0"}));
}

// A scene registered with a single builder goes through the same operation object, but its whole
// build is one step, so one frame finishes it.
TEST(SceneLoad, ASceneWithOneBuilderLoadsInOneStep) {
    HeadlessWorld world;
    SceneManager::Register("plain",
                           [](Scene& scene) { scene.CreateGameObject("Plain")->AddComponent<Ticker>(); });
    std::shared_ptr<const SceneLoadOperation> load = SceneManager::LoadSceneAsync("plain");
    ASSERT_TRUE(load);
    world.Step();
    EXPECT_TRUE(load->isDone());
    ASSERT_NE(FindObjectOfType<Ticker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Ticker>()->awakes, 1);
}

// The cancelled load has already built Built0 with a Ticker, while the other scene has no Ticker,
// so any Ticker found would have leaked from the abandoned build.
TEST(SceneLoad, ALoadAtOnceCancelsALoadInStepsWhoseObjectsNeverWake) {
    HeadlessWorld world;
    StagedFixture staged;
    staged.Register("staged");
    SceneManager::Register("other", [](Scene& scene) { scene.CreateGameObject("Other"); });
    std::shared_ptr<const SceneLoadOperation> load = SceneManager::LoadSceneAsync("staged");
    world.Step();
    SceneManager::LoadScene("other");
    // LoadScene is followed by a frame before the checks; the operation then ends as cancelled and
    // never as done.
    world.Step();
    EXPECT_TRUE(load->cancelled());
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "other");
    EXPECT_EQ(FindObjectOfType<Ticker>(), nullptr);
    // Three frames are as many as the staged scene has steps, enough for it to finish if it were
    // still running.
    world.Step(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "other") << "the cancelled load never lands";
}

TEST(SceneLoad, AnUnknownSceneGivesNoOperation) {
    HeadlessWorld world;
    EXPECT_EQ(SceneManager::LoadSceneAsync("no such scene"), nullptr);
    EXPECT_TRUE(Log::Contains("no scene is registered as 'no such scene'"));
}

}  // namespace
}  // namespace qm
