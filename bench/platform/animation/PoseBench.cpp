// Cost of a frame's animation for a crowd of fighters on the game's model:
// every Animator's state machine, then every skeleton's pose (two clips
// sampled and blended while a cross-fade runs, the four equipment anchors
// kept on their joints), and with "drawn" the whole skeleton and its skin
// matrices read as drawing reads them. Headless; the goal is 2 ms per frame
// for 1000 fighters.
//
// Run: build/release/bench/platform/animation/bench_animation

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelAsset.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_AnimateFighters(benchmark::State& state) {
    Log::SetEcho(false);
    const int fighters = static_cast<int>(state.range(0));
    const bool drawn = state.range(1) != 0;
    const auto model = ModelAsset::Load("Models/Fighter");
    const auto controller = AnimatorController::Load("Animation/Fighter");
    if (!model || !controller) {
        state.SkipWithError("the fighter's model or controller is missing");
        return;
    }
    Engine engine;
    auto& system = engine.AddSystem<AnimationSystem>();
    Scene& scene = engine.CreateScene("bench");
    std::vector<Animator*> animators;
    std::vector<const SkeletonPose*> poses;
    for (int i = 0; i < fighters; ++i) {
        GameObject* fighter = scene.CreateGameObject("Fighter");
        auto* animator = fighter->AddComponent<Animator>(controller);
        GameObject* body = fighter->CreateChild("Model");
        auto* pose = body->AddComponent<SkeletonPose>(model->skeleton(), model->clips());
        for (const char* joint : {"Head", "Chest", "Hips", "HandR"})
            pose->Attach(joint, body->CreateChild(joint)->transform());
        animators.push_back(animator);
        poses.push_back(pose);
    }
    // A battle's mix: a third running, a third swinging, the rest idle, out of step.
    for (int i = 0; i < fighters; ++i) {
        if (i % 3 == 0) animators[static_cast<std::size_t>(i)]->SetBool("Move", true);
        for (int f = 0; f < i % 40; ++f) system.OnAnimate(kFrame / 40.0f);
    }
    int frame = 0;
    for (auto _ : state) {
        // Swingers press again as each swing ends, so cross-fades keep coming.
        if (++frame % 8 == 0) {
            for (int i = 1; i < fighters; i += 3)
                animators[static_cast<std::size_t>(i)]->SetTrigger("Attack");
        }
        system.OnAnimate(kFrame);
        if (drawn) {
            for (const SkeletonPose* pose : poses) benchmark::DoNotOptimize(pose->skinMatrices().data());
        }
    }
    state.counters["fighters"] = fighters;
}
BENCHMARK(BM_AnimateFighters)
    ->ArgNames({"fighters", "drawn"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
