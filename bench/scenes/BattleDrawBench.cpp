// Frames per second of the battle at 1280×720 with the real renderer, as the
// player sees it through the follow camera: the arena, the fighters and their
// bars, popups and effects, the overlay. Each size runs in one go with the
// fighters' models (skinned bodies and pieces, animated) and with the
// primitive fighters the game draws when content/Models is missing, and
// each with blob shadows, the sun's shadow map, and the game's default that
// chooses between them by the crowd (shadows:0 / 1 / 2).
//
// Fighters are given hit points enough that nobody falls, so every frame
// carries the same crowd; extra spawn points spread a large crowd over the
// arena.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/scenes/bench_scenes
//      --benchmark_filter=BattleDraw

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Window.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLasting = 1e9f;  // hit points nobody gets through

// A scratch folder for the save, and for the content without its models.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        DataDirectory::SetOverride(path_ / "data");
        PlayerPrefs::Unload();
    }
    ~Scratch() {
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
        Resources::SetContentRoot({});
        ModelAsset::ClearCache();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // The game's content less content/Models: the primitive fighters.
    void WithoutModels() {
        const fs::path content = Resources::ContentRoot();
        fs::copy(content, path_ / "content", fs::copy_options::recursive);
        fs::remove_all(path_ / "content" / "Models");
        Resources::SetContentRoot(path_ / "content");
        ModelAsset::ClearCache();
    }

private:
    fs::path path_;
};

void BattleDraw(benchmark::State& state, bool models) {
    Log::SetEcho(false);
    Random::InitState(11);
    const int fighters = static_cast<int>(state.range(0));
    const ShadowMode before = RenderSettings::shadowMode();
    constexpr ShadowMode kModes[] = {ShadowMode::Blobs, ShadowMode::Map, ShadowMode::Auto};
    RenderSettings::SetShadowMode(kModes[state.range(1)]);
    Scratch scratch;
    if (!models) scratch.WithoutModels();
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
    Engine engine;
    AddSimulationSystems(engine);
    engine.AddSystem<AudioSystem>();
    auto& renderer = engine.AddSystem<RenderSystem>(&Window::GetProcAddress);
    if (!renderer.ok()) {
        state.SkipWithError("renderer failed to start");
        return;
    }
    RegisterGameScenes();
    engine.LoadSceneNow(kBattleScene);
    auto* battle = FindObjectOfType<BattleSceneManager>();
    // Points over the floor, so no two fighters start on one.
    for (int i = static_cast<int>(battle->enemySpawnPos.size()); i < fighters; ++i) {
        GameObject* point = engine.activeScene()->CreateGameObject("Extra Point");
        point->transform().SetPosition(
            {static_cast<float>(i % 12) * 3.0f - 16.5f, 0.0f, static_cast<float>(i / 12) * 3.0f - 15.0f});
        battle->enemySpawnPos.emplace_back(&point->transform());
    }
    battle->maxEnemy = fighters;
    engine.Step(kFrame);  // set-up: the player and the bots are placed
    for (const Ref<CharacterStats>& entry : battle->CharacterList) {
        if (CharacterStats* fighter = entry.Get()) fighter->maxHp = fighter->currentHp = kLasting;
    }
    for (int i = 0; i < 240; ++i) engine.Step(kFrame);  // the crowd meets
    for (auto _ : state) {
        engine.Step(kFrame);
        window->SwapBuffers();
        gl::api().Finish();  // count the rasteriser's work, not just its queue
    }
    const RenderStats& stats = renderer.lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fighters"] = static_cast<double>(battle->CharacterList.size());
    state.counters["drawn"] = models ? stats.poses : 0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["casters"] = stats.shadowCasters;
    RenderSettings::SetShadowMode(before);
}

void BM_BattleDrawModels(benchmark::State& state) { BattleDraw(state, true); }
void BM_BattleDrawPrimitives(benchmark::State& state) { BattleDraw(state, false); }
BENCHMARK(BM_BattleDrawModels)
    ->ArgNames({"fighters", "shadows"})
    ->ArgsProduct({{10, 100}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BattleDrawPrimitives)
    ->ArgNames({"fighters", "shadows"})
    ->ArgsProduct({{10, 100}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
