#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace qm {
namespace {

constexpr int kFighterLayer = 10;

// Fighters as the battle has them: a kinematic body and a capsule 2 high,
// 0.5 in radius, scattered over a square of `side` units.
struct Crowd {
    Engine engine;
    std::vector<Vector3> spots;

    Crowd(int count, float side) {
        Log::SetEcho(false);
        engine.AddSystem<PhysicsSystem>();
        Scene& scene = engine.CreateScene("bench");
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            Vector3 at{(next() - 0.5f) * side, 0.0f, (next() - 0.5f) * side};
            GameObject* fighter = scene.CreateGameObject("Fighter");
            fighter->SetLayer(kFighterLayer);
            fighter->transform().SetPosition(at);
            fighter->AddComponent<Rigidbody>()->SetIsKinematic(true);
            fighter->AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0.0f, 1.0f, 0.0f});
            spots.push_back({at.x, 0.0f, at.z});
        }
        engine.Step(0.02f);
    }
};

void RunQueries(benchmark::State& state, float side) {
    Crowd crowd(static_cast<int>(state.range(0)), side);
    std::vector<Collider*> found;
    std::size_t next = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        // Around a fighter at height 0, as the bots' target search does.
        int count =
            Physics::OverlapSphereNonAlloc(crowd.spots[next], 5.0f, found, Physics::LayerBit(kFighterLayer));
        benchmark::DoNotOptimize(count);
        total += count;
        next = next + 1 == crowd.spots.size() ? 0 : next + 1;
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

// One fighter per 16 square units, however many there are: the cost of the
// query itself as the battle grows.
void BM_OverlapSphere_SameDensity(benchmark::State& state) {
    RunQueries(state, 4.0f * std::sqrt(static_cast<float>(state.range(0))));
}
BENCHMARK(BM_OverlapSphere_SameDensity)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

// Every fighter inside the 40 × 40 arena: the query returns more as it fills.
void BM_OverlapSphere_Arena(benchmark::State& state) { RunQueries(state, 40.0f); }
BENCHMARK(BM_OverlapSphere_Arena)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

}  // namespace
}  // namespace qm
