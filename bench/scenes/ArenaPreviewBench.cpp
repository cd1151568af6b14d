// Frames per second of the arena sandbox at 1280×720 with the real renderer:
// level, fighters walking on the navigation mesh, their overhead panels, the
// floating numbers and the screen label — everything a frame of it costs.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/scenes/bench_scenes

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"
#include "scenes/ArenaPreviewScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

void BM_ArenaPreview(benchmark::State& state) {
    Log::SetEcho(false);
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.visible = false;
    settings.vsync = false;
    std::string error;
    auto window = Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    {
        Engine engine;
        AddSimulationSystems(engine);
        auto& renderer = engine.AddSystem<RenderSystem>(&Window::GetProcAddress);
        if (!renderer.ok()) {
            state.SkipWithError("renderer failed to start");
            return;
        }
        RegisterGameScenes();
        engine.LoadSceneNow(state.range(0) == 10 ? kArenaPreviewScene : kArenaPreviewCrowdScene);
        for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);  // agents on their way, popups about
        for (auto _ : state) {
            engine.Step(1.0f / 60.0f);
            window->SwapBuffers();
            gl::api().Finish();  // count the rasteriser's work, not just its queue
        }
        const RenderStats& stats = renderer.lastFrameStats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["ui_draw_calls"] = stats.interfaceDrawCalls;
    }
}
BENCHMARK(BM_ArenaPreview)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
