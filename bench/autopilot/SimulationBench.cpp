// What a battle the game plays by itself costs: a frame of the endless
// battle with the autopilot playing among 10, 100 and 1000 fighters, and a
// whole battle of 10 fighters as `--simulate` plays it (one core; the
// simulation spreads battles over processes, one per core).
//
// In the frame cases nobody falls (every fighter is given hit points enough),
// so every frame carries the same load; the counters give simulated seconds
// per wall second. The whole-battle case plays seeded battles to their end.
//
// Run: build/release/bench/autopilot/bench_autopilot

#include <benchmark/benchmark.h>

#include <memory>

#include "app/BattleRun.h"
#include "app/ScratchProfile.h"
#include "autopilot/AutopilotSystem.h"
#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Screen.h"
#include "scenes/FighterTemplates.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLasting = 1e9f;  // hit points nobody gets through
constexpr int kWarmUpFrames = 240;

void BM_AutopilotFrame(benchmark::State& state) {
    Log::SetEcho(false);
    std::string error;
    std::optional<ScratchProfile> profile = ScratchProfile::ForAccountLevel(1, error);
    if (!profile) {
        state.SkipWithError(error.c_str());
        return;
    }
    profile->Use();
    Screen::SetSize(1280, 720);
    BattleSetup setup;
    setup.fighters = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine = MakeHeadlessEngine(nullptr, false);
    engine->AddSystem<AutopilotSystem>(setup.policy, 1, Physics::LayerBit(kFighterLayer));
    Random::InitState(1);
    if (!OpenBattle(*engine, setup)) {
        state.SkipWithError("the battle did not open");
        return;
    }
    engine->Step(kFrame);
    auto* battle = FindObjectOfType<BattleSceneManager>();
    for (const Ref<CharacterStats>& entry : battle->CharacterList) {
        if (CharacterStats* fighter = entry.Get()) fighter->maxHp = fighter->currentHp = kLasting;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine->Step(kFrame);
    for (auto _ : state) engine->Step(kFrame);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(kFrame), benchmark::Counter::kIsIterationInvariantRate);
    engine.reset();
}
BENCHMARK(BM_AutopilotFrame)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

void BM_WholeBattle(benchmark::State& state) {
    Log::SetEcho(false);
    double gameSeconds = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        BattleSetup setup;
        setup.seed = seed++;
        setup.fighters = 10;
        const BattleRecord record = PlayBattle(setup).record;
        gameSeconds += static_cast<double>(record.duration);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["battles_per_min"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
}  // namespace qm
