// What the engine's end of frame costs in a big scene when a little of it
// changes: each frame destroys a few objects and makes as many new ones, as
// a battle does with its popups and fallen bots, in scenes from a thousand to
// a hundred and fifty thousand objects. Per-frame cost should follow the few
// objects that came and went, not the size of the scene.
//
// Run: build/release/bench/platform/core/bench_core

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kChangedPerFrame = 8;  // objects destroyed, and as many made, each frame

// A scene of `count` root objects, each with a child, so destruction walks trees.
struct BigScene {
    Engine engine;
    Scene* scene;
    std::vector<GameObject*> roots;
    std::size_t next = 0;

    explicit BigScene(int count) {
        Log::SetEcho(false);
        scene = &engine.CreateScene("bench");
        for (int i = 0; i < count; ++i) roots.push_back(Make());
    }
    GameObject* Make() {
        GameObject* root = scene->CreateGameObject("Root");
        root->CreateChild("Child");
        return root;
    }
    // Destroys the oldest few (at the end of this frame) and makes their successors.
    void Churn() {
        for (int k = 0; k < kChangedPerFrame; ++k) {
            Object::Destroy(roots[next]);
            roots[next] = Make();
            next = next + 1 == roots.size() ? 0 : next + 1;
        }
    }
};

// The time column is the cost of one frame.
void PerFrame(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(state.range(0) * 2);
}

// A frame in which a few objects go and come.
void BM_FrameWithDestructions(benchmark::State& state) {
    BigScene big(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        big.Churn();
        big.engine.Step(kFrame);
    }
    PerFrame(state);
}
BENCHMARK(BM_FrameWithDestructions)
    ->ArgName("roots")
    ->Arg(500)
    ->Arg(5000)
    ->Arg(75000)
    ->Unit(benchmark::kMicrosecond);

// The same scenes when nothing changes: the floor the frames above stand on.
void BM_QuietFrame(benchmark::State& state) {
    BigScene big(static_cast<int>(state.range(0)));
    for (auto _ : state) big.engine.Step(kFrame);
    PerFrame(state);
}
BENCHMARK(BM_QuietFrame)->ArgName("roots")->Arg(500)->Arg(5000)->Arg(75000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
