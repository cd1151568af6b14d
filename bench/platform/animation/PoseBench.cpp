// Cost of a frame's animation for a crowd of fighters on the game's model:
// every Animator's state machine, then every skeleton's pose (two clips
// sampled and blended while a cross-fade runs, the joints and skin matrices,
// the four equipment anchors kept on their joints). Headless; the goal is
// 2 ms per frame for 1000 fighters.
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
    for (int i = 0; i < fighters; ++i) {
        GameObject* fighter = scene.CreateGameObject("Fighter");
        auto* animator = fighter->AddComponent<Animator>(controller);
        GameObject* body = fighter->CreateChild("Model");
        auto* pose = body->AddComponent<SkeletonPose>(model->skeleton(), model->clips());
        for (const char* joint : {"Head", "Chest", "Hips", "HandR"})
            pose->Attach(joint, body->CreateChild(joint)->transform());
        animators.push_back(animator);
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
    }
    state.counters["fighters"] = fighters;
}
BENCHMARK(BM_AnimateFighters)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
