// A manager asked for by type, in scenes of growing size: found (a handle
// check once cached) and missing (logged "Can't find T!" on every access, as
// a sandbox without the manager does). A miss should not cost a search of
// the whole scene every time.
//
// Run: build/release/bench/framework/bench_singleton

#include <benchmark/benchmark.h>

#include "framework/Singleton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace qm {
namespace {

class PresentManager : public Singleton<PresentManager> {};
class AbsentManager : public Singleton<AbsentManager> {};

struct Filled {
    Engine engine;
    explicit Filled(int count) {
        Log::SetEcho(false);
        Scene& scene = engine.CreateScene("bench");
        for (int i = 0; i < count; ++i) scene.CreateGameObject("Filler");
        scene.CreateGameObject("Manager")->AddComponent<PresentManager>();
    }
};

void BM_ManagerFound(benchmark::State& state) {
    Filled scene(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PresentManager::instance());
}
BENCHMARK(BM_ManagerFound)->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ManagerMissing(benchmark::State& state) {
    Filled scene(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AbsentManager::instance());
}
BENCHMARK(BM_ManagerMissing)->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace qm
