// Cost of the battle scene itself: a frame of a battle with N bots (their
// controllers, spells, the crowd, physics, animation, bars and popups, the
// overlay), and the scene's load (level, navigation mesh, templates, the
// manager's set-up with its first bots). Headless; nothing is drawn.
//
// Fighters are given hit points enough that nobody falls, so every frame
// carries the same load; the player stands at level 5, so bots come in with
// a level's worth of choices and one or two spells each.
//
// Run: build/release/bench/battle/bench_battle

#include <benchmark/benchmark.h>

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "support/BenchData.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLasting = 1e9f;  // hit points nobody gets through

void MakeLasting(BattleSceneManager& battle) {
    for (const Ref<CharacterStats>& entry : battle.CharacterList) {
        if (CharacterStats* fighter = entry.Get()) fighter->maxHp = fighter->currentHp = kLasting;
    }
}

void BM_BattleTick(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(11);
    const int bots = static_cast<int>(state.range(0));
    BenchData data;
    {
        Engine engine;
        AddSimulationSystems(engine);
        engine.AddSystem<AudioSystem>();
        RegisterGameScenes();
        engine.LoadSceneNow(kBattleScene);
        auto* battle = FindObjectOfType<BattleSceneManager>();
        // One point more than the arena has, so no two fighters share one.
        battle->enemySpawnPos.emplace_back(
            &engine.activeScene()->CreateGameObject("Extra Point")->transform());
        battle->enemySpawnPos.back()->SetPosition({0.0f, 0.0f, 8.0f});
        battle->maxEnemy = bots + 1;
        battle->playerStats->lvl = 5;
        engine.Step(kFrame);  // set-up: the player and the bots are placed
        MakeLasting(*battle);
        // Past the first meetings, so swings, casts and popups are at their steady count.
        for (int i = 0; i < 600; ++i) engine.Step(kFrame);

        for (auto _ : state) engine.Step(kFrame);

        std::size_t spells = 0;
        for (const Ref<CharacterStats>& entry : battle->CharacterList) {
            if (const CharacterStats* fighter = entry.Get()) spells += fighter->spellList.size();
        }
        state.counters["fighters"] = static_cast<double>(battle->CharacterList.size());
        state.counters["spells"] = static_cast<double>(spells);
    }
}
BENCHMARK(BM_BattleTick)->ArgName("bots")->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the request to the first frame after the set-up: what the player waits.
void BM_BattleSceneLoad(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(11);
    BenchData data;
    {
        Engine engine;
        AddSimulationSystems(engine);
        engine.AddSystem<AudioSystem>();
        RegisterGameScenes();
        for (auto _ : state) {
            engine.LoadSceneNow(kBattleScene);
            engine.Step(kFrame);
        }
    }
}
BENCHMARK(BM_BattleSceneLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
