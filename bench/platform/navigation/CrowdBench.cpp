#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/level/LevelLoader.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

std::optional<LevelDefinition> Arena() {
    Log::SetEcho(false);
    std::optional<std::string> text = Resources::LoadText("Levels/Arena");
    return text ? LevelDefinition::Parse(*text, "Levels/Arena") : std::nullopt;
}

void BM_ArenaNavMeshBuild(benchmark::State& state) {
    std::optional<LevelDefinition> arena = Arena();
    if (!arena) {
        state.SkipWithError("content/Levels/Arena is missing");
        return;
    }
    NavMeshGeometry geometry = LevelLoader::Geometry(*arena);
    Engine engine;
    Scene& scene = engine.CreateScene("bench");
    for (auto _ : state) {
        bool built = scene.Service<NavMesh>().Build(geometry, arena->navigation);
        benchmark::DoNotOptimize(built);
    }
    state.counters["polygons"] = scene.Service<NavMesh>().polygonCount();
}
BENCHMARK(BM_ArenaNavMeshBuild)->Unit(benchmark::kMillisecond);

// Bots chasing about the arena: each walks to a random point and, once
// there, picks another. Measures one crowd update of a 60 Hz frame, with the
// agents' obstacle avoidance as the second argument. No focus is set, so the
// agents in the crowd's first places steer fully (CrowdFocus); a focus only
// changes which ones, not the cost. The bots found arrived, per frame, show
// that cheaper steering still gets them there.
void BM_CrowdUpdate(benchmark::State& state) {
    auto avoidance = static_cast<NavMeshAgent::ObstacleAvoidance>(state.range(1));
    std::optional<LevelDefinition> arena = Arena();
    if (!arena) {
        state.SkipWithError("content/Levels/Arena is missing");
        return;
    }
    Engine engine;
    Scene& scene = engine.CreateScene("bench");
    LevelLoader::Build(scene, *arena);
    NavMesh& mesh = scene.Service<NavMesh>();
    std::uint32_t seed = 777;
    auto somewhere = [&] {
        for (;;) {
            seed = seed * 1664525u + 1013904223u;
            float x = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 36.0f - 18.0f;
            seed = seed * 1664525u + 1013904223u;
            float z = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 36.0f - 18.0f;
            if (std::optional<Vector3> on = mesh.SamplePosition({x, 0.0f, z}, 0.3f)) return *on;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* bot = scene.CreateGameObject("Bot");
        bot->transform().SetPosition(somewhere());
        auto* agent = bot->AddComponent<NavMeshAgent>();
        agent->SetObstacleAvoidance(avoidance);
        agent->SetDestination(somewhere());
        agents.push_back(agent);
    }
    for (int i = 0; i < 60; ++i) mesh.UpdateCrowd(1.0f / 60.0f);  // paths planned, everyone under way
    std::size_t next = 0;
    double arrivals = 0;
    for (auto _ : state) {
        mesh.UpdateCrowd(1.0f / 60.0f);
        // A few bots a frame look for new work, as the AI's path updates do.
        for (int k = 0; k < 8; ++k) {
            NavMeshAgent* agent = agents[next];
            if (!agent->hasPath()) {
                agent->SetDestination(somewhere());
                arrivals += 1.0;
            }
            next = next + 1 == agents.size() ? 0 : next + 1;
        }
    }
    state.counters["arrivals_per_frame"] = arrivals / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgNames({"agents", "avoidance"})
    ->ArgsProduct({{10, 100, 1000},
                   {static_cast<int>(NavMeshAgent::ObstacleAvoidance::Low),
                    static_cast<int>(NavMeshAgent::ObstacleAvoidance::None)}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
