// The endless battle at scale: the battle scene in its endless mode with
// 1000 bots (and 10 and 100 to show the growth) that fight each other for
// real, die and are replaced at once. A frame carries what a crowded battle
// carries: the controllers' searches and paths, the crowd, physics, swings,
// spells, bars, popups, the kill feed, deaths, spawns and the removal of the
// fallen. Headless; nothing is drawn.
//
// The bots start on a grid of spawn points over the whole floor (the arena's
// ten would stack a hundred bots on each) and are replaced at random points
// of it. The player cannot fall, so the battle never ends.
//
// Run: build/release/bench/battle/bench_battle --benchmark_filter=Endless

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "support/BenchData.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWallLayer = 8;            // the level's walls and obstacles
constexpr float kHalfFloor = 18.5f;      // the grid keeps this far from the middle, units
constexpr float kPointClearance = 0.6f;  // a point this close to an obstacle is left out, units

// The points of a side × side grid over the floor clear of the walls and obstacles.
std::vector<Vector3> FreeGridPoints(int side) {
    std::vector<Vector3> points;
    const float step = 2.0f * kHalfFloor / static_cast<float>(side - 1);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const Vector3 at{-kHalfFloor + step * static_cast<float>(i), 0.0f,
                             -kHalfFloor + step * static_cast<float>(j)};
            const Vector3 body = at + Vector3{0.0f, 0.5f, 0.0f};
            if (Physics::OverlapSphere(body, kPointClearance, Physics::LayerBit(kWallLayer)).empty()) {
                points.push_back(at);
            }
        }
    }
    return points;
}

// The battle's spawn points replaced by at least `wanted` points of a grid.
void GridOfSpawnPoints(Scene& scene, BattleSceneManager& battle, int wanted) {
    Physics::SyncTransforms();
    std::vector<Vector3> points;
    for (int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(wanted))));
         static_cast<int>(points.size()) < wanted; ++side) {
        points = FreeGridPoints(side);
    }
    battle.enemySpawnPos.clear();
    GameObject* parent = scene.CreateGameObject("Bench Spawn Points");
    for (const Vector3& at : points) {
        GameObject* point = parent->CreateChild("Point");
        point->transform().SetPosition(at);
        battle.enemySpawnPos.emplace_back(&point->transform());
    }
}

void BM_EndlessBattleTick(benchmark::State& state) {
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
        GridOfSpawnPoints(*engine.activeScene(), *battle, bots + 1);
        battle->maxEnemy = bots + 1;
        engine.Step(kFrame);  // set-up: the player and the bots are placed
        CharacterStats& player = *battle->playerStats;
        player.maxHp = player.currentHp = 1e9f;
        // Past the first meetings and the first replacements: deaths,
        // spawns and bodies at their steady count.
        for (int i = 0; i < 600; ++i) engine.Step(kFrame);

        for (auto _ : state) engine.Step(kFrame);

        // A fallen bot lies 3 s before it is removed: the bots under the
        // spawn parent that are not in the registry fell in the last 3 s.
        const int living = static_cast<int>(battle->CharacterList.size());
        const int lying = battle->transformSpawn->childCount() - (living - 1);
        state.counters["fighters"] = static_cast<double>(living);
        state.counters["deaths_per_s"] = static_cast<double>(lying) / 3.0;
    }
}
BENCHMARK(BM_EndlessBattleTick)
    ->ArgName("bots")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The battle changes as it goes on (bots level up, learn spells and cast
// more), so a run left to choose its own length measured a later, costlier
// stretch the longer it ran: a fixed stretch of ten seconds after the first
// ten makes two builds comparable.
BENCHMARK(BM_EndlessBattleTick)
    ->ArgName("bots")
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
