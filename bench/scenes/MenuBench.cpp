// The menu at 1280×720 with the real renderer: its frame time, and the way
// from its to-battle button through the loader into the battle, drawn frame
// by frame as the player would see it.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/scenes/bench_scenes --benchmark_filter=Menu

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "framework/SceneFlow.h"
#include "menu/StartingSceneUI.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/Window.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

// A window, an engine drawing into it, and the game from its boot scene over a scratch data folder.
struct MenuRun {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "qm-menu-bench";

    bool Open(benchmark::State& state) {
        Log::SetEcho(false);
        std::filesystem::remove_all(data);
        DataDirectory::SetOverride(data);
        PlayerPrefs::Unload();
        WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        window = Window::Open(settings, error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return false;
        }
        engine = std::make_unique<Engine>();
        AddSimulationSystems(*engine);
        engine->AddSystem<EventSystem>();
        engine->AddSystem<AudioSystem>();
        if (!engine->AddSystem<RenderSystem>(&Window::GetProcAddress).ok()) {
            state.SkipWithError("renderer failed to start");
            return false;
        }
        RegisterGameScenes();
        engine->LoadSceneNow(kBootScene);
        for (int i = 0; i < 3; ++i) Frame();
        return true;
    }
    void Frame() {
        engine->Step(1.0f / 60.0f);
        window->SwapBuffers();
        gl::api().Finish();
    }
    ~MenuRun() {
        engine.reset();
        window.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
        std::filesystem::remove_all(data);
    }
};

void BM_MenuFrame(benchmark::State& state) {
    MenuRun run;
    if (!run.Open(state)) return;
    for (auto _ : state) run.Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the press of "Play" to the first drawn frame of the battle (the duel
// while no battle scene is registered), loader frames included.
void BM_MenuToBattle(benchmark::State& state) {
    MenuRun run;
    if (!run.Open(state)) return;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene(SceneFlow::kStartingScene);
        run.Frame();
        run.Frame();
        state.ResumeTiming();
        FindObjectOfType<StartingSceneUI>()->ToBattle();
        const std::string menu(SceneFlow::kStartingScene), loader(SceneFlow::kLoadScene);
        do {
            run.Frame();
            ++frames;
        } while (SceneManager::GetActiveScene()->name() == menu ||
                 SceneManager::GetActiveScene()->name() == loader);
        run.Frame();  // the battle's first frame
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuToBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace qm
