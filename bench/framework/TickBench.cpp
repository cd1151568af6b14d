// The tick walk against its limit: a plain loop of virtual calls over the
// same components. Prints both per component and, after the benchmarks, the
// ratio of the two measured back to back in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/MonoCached.h"
#include "framework/UpdateManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

class Counter : public MonoCached {
public:
    void OnTick() override { ++ticks; }
    std::uint64_t ticks = 0;
};

// One engine with `count` ticked components, each on its own object, as fighters are.
struct TickScene {
    Engine engine;
    std::vector<MonoCached*> plain;

    explicit TickScene(int count) {
        Log::SetEcho(false);
        Scene& scene = engine.CreateScene("bench");
        for (int i = 0; i < count; ++i) scene.CreateGameObject("Ticked")->AddComponent<Counter>();
        plain = MonoCached::allTicks;
    }
    void Walk() { UpdateManager::TickAll(); }
    void Plain() {
        for (MonoCached* ticked : plain) ticked->OnTick();
    }
};

void BM_UpdateManagerWalk(benchmark::State& state) {
    TickScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Walk();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    TickScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Plain();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK(BM_UpdateManagerWalk)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// Best of several interleaved rounds of each, so both see the same machine state.
void PrintRatios() {
    std::printf("\nwalk / plain loop (best of 15 interleaved rounds):\n");
    for (int count : {1000, 10000, 100000}) {
        TickScene scene(count);
        const int repeats = 1000000 / count + 10;
        double bestWalk = 1e30;
        double bestPlain = 1e30;
        for (int round = 0; round < 15; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r) scene.Walk();
            auto t1 = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r) scene.Plain();
            auto t2 = std::chrono::steady_clock::now();
            bestWalk = std::min(bestWalk, std::chrono::duration<double, std::nano>(t1 - t0).count());
            bestPlain = std::min(bestPlain, std::chrono::duration<double, std::nano>(t2 - t1).count());
        }
        double perWalk = bestWalk / (static_cast<double>(repeats) * count);
        double perPlain = bestPlain / (static_cast<double>(repeats) * count);
        std::printf("  %6d components: walk %.2f ns, plain %.2f ns per component, ratio %.2f\n", count,
                    perWalk, perPlain, perWalk / perPlain);
    }
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qm::PrintRatios();
    return 0;
}
