// Frames per second of the battle scene at 1280×720 with the real renderer:
// the arena, the player and 10 bots fighting (models, outfits, shadows,
// overhead panels, floating numbers, spell effects) under the full overlay —
// the top panel, joystick, attack button, the three spell buttons with their
// cooldowns, and a kill feed with a new line every half second.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/scenes/bench_scenes

#include <benchmark/benchmark.h>

#include <string>

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/CombatUI.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "support/BenchData.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLasting = 1e9f;  // hit points nobody gets through
constexpr int kFeedEvery = 30;    // frames between two kill-feed lines

// Ten bots, each at a point of its own, that nobody brings down, and a
// player with three spells on its buttons.
void TenLastingBots(Engine& engine, BattleSceneManager& battle) {
    battle.enemySpawnPos.emplace_back(&engine.activeScene()->CreateGameObject("Extra Point")->transform());
    battle.enemySpawnPos.back()->SetPosition({0.0f, 0.0f, 8.0f});
    battle.maxEnemy = 11;
    engine.Step(kFrame);  // set-up: the player and the bots are placed
    for (const Ref<CharacterStats>& entry : battle.CharacterList) {
        if (CharacterStats* fighter = entry.Get()) fighter->maxHp = fighter->currentHp = kLasting;
    }
    auto* choices = FindObjectOfType<LvlUpUpgradManager>();
    for (int k = 0; k < 3; ++k) {
        choices->ApplicationSpell(choices->spellTypes[static_cast<std::size_t>(k)], battle.playerStats.Get());
    }
}

void BM_BattleFrames(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(11);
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
    BenchData data;
    {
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
        TenLastingBots(engine, *battle);
        CombatUI* ui = FindObjectOfType<CombatUI>();
        // The bots have met; the feed is full.
        int frame = 0;
        auto step = [&] {
            if (++frame % kFeedEvery == 0) ui->MurderReport("Ironbog", "Грач");
            engine.Step(kFrame);
            window->SwapBuffers();
            gl::api().Finish();  // count the rasteriser's work, not just its queue
        };
        for (int i = 0; i < 300; ++i) step();
        for (auto _ : state) step();
        const RenderStats& stats = renderer.lastFrameStats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["fighters"] = static_cast<double>(battle->CharacterList.size());
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["ui_draw_calls"] = stats.interfaceDrawCalls;
    }
}
BENCHMARK(BM_BattleFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
