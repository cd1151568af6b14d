// Cost of the fighters' particle effects in a crowd: every fighter carries the
// 17 effects of FighterPresentation and plays them to a rhythm of its own,
// each one-shot every 4 s and each switched effect on for 3 s out of 8, with
// phases drawn once, so about a dozen effects show on every fighter at any
// moment: far more than a battle ever plays at once. Nothing else is in the
// scene (no bodies, spells or interface), so the frame is the effects.
//
// `draw:0` steps the engine headless: the hooks and the particles'
// simulation. `draw:1` adds the real renderer at 1280×720 with a camera that
// sees the whole crowd; the difference is gathering, sorting, uploading and
// drawing the particles.
//
// `BM_EffectsGather` is the renderer's part on the CPU alone, headless:
// gathering every live particle into drawing order for one camera.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/presentation/bench_presentation

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "presentation/FighterPresentation.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 3.0f;        // units between neighbours
constexpr float kOneShotPeriod = 4.0f;  // seconds between plays of a one-shot
constexpr float kSwitchPeriod = 8.0f;   // seconds of one on-and-off round of a switched effect
constexpr float kSwitchOn = 3.0f;       // seconds of it switched on
constexpr float kSettleSeconds = 8.0f;  // a whole round, so every effect has played

using P = ParticleController;
constexpr void (P::*kOneShots[])() = {&P::LvlUpEffect,        &P::HealStreamEffect, &P::FrostExplosionEffect,
                                      &P::CircularKickEffect, &P::DeathBlowEffect,  &P::VampireBlowEffect};
constexpr void (P::*kSwitched[])(bool) = {
    &P::InvulnerabilityEffect, &P::ShieldEffect,       &P::BerserkEffect,
    &P::AccelerationEffect,    &P::PoisonAuraEffect,   &P::FreezingEffect,
    &P::IceStormEffect,        &P::StunEffect,         &P::JerkEffect,
    &P::FieryLungeEffect,      &P::DeafeningWaveEffect};
constexpr int kOneShotCount = static_cast<int>(std::size(kOneShots));
constexpr int kSwitchedCount = static_cast<int>(std::size(kSwitched));

// Plays every effect of every fighter to its rhythm.
class EffectsRhythm : public Component {
public:
    struct Fighter {
        Ref<ParticleController> effects;
        float phase[kOneShotCount + kSwitchedCount] = {};  // seconds into the round at time 0
        bool on[kSwitchedCount] = {};
    };
    std::vector<Fighter> fighters;

protected:
    void Update() override {
        const float now = Time::time(), before = now - Time::deltaTime();
        for (Fighter& fighter : fighters) {
            ParticleController* fx = fighter.effects.Get();
            if (!fx) continue;
            for (int i = 0; i < kOneShotCount; ++i) {
                const float phase = fighter.phase[i];
                if (std::floor((now + phase) / kOneShotPeriod) !=
                    std::floor((before + phase) / kOneShotPeriod))
                    (fx->*kOneShots[i])();
            }
            for (int i = 0; i < kSwitchedCount; ++i) {
                const bool on = std::fmod(now + fighter.phase[kOneShotCount + i], kSwitchPeriod) < kSwitchOn;
                if (on != fighter.on[i]) (fx->*kSwitched[i])(on);
                fighter.on[i] = on;
            }
        }
    }
};

int LiveParticles() {
    int count = 0;
    ParticleSystem::allEnabled().ForEach(
        [&](const ParticleSystem& system) { count += system.particleCount(); });
    return count;
}

void BuildCrowd(Scene& scene, int fighters) {
    Random::InitState(5);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
    auto* rhythm = scene.CreateGameObject("Rhythm")->AddComponent<EffectsRhythm>();
    for (int i = 0; i < fighters; ++i) {
        GameObject* fighter = scene.CreateGameObject("Fighter " + std::to_string(i));
        fighter->transform().SetPosition(
            {static_cast<float>(i % side) * kSpacing, 0.0f, static_cast<float>(i / side) * kSpacing});
        EffectsRhythm::Fighter entry;
        entry.effects = FighterPresentation::AddParticleEffects(*fighter);
        for (int k = 0; k < kOneShotCount; ++k) entry.phase[k] = Random::Range(0.0f, kOneShotPeriod);
        for (int k = 0; k < kSwitchedCount; ++k)
            entry.phase[kOneShotCount + k] = Random::Range(0.0f, kSwitchPeriod);
        rhythm->fighters.push_back(entry);
    }
    const float middle = static_cast<float>(side - 1) * kSpacing * 0.5f;
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform().SetPosition({middle, middle * 1.6f + 4.0f, -middle * 0.6f - 2.0f});
    cam->transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    cam->AddComponent<Camera>()->SetFieldOfView(60.0f);
    scene.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetPosition({middle, 0.0f, middle});
    floor->transform().SetLocalScale(Vector3::one() * (middle / 4.0f + 1.0f));
    floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color::FromBytes(120, 150, 92));
}

void BM_Effects(benchmark::State& state) {
    Log::SetEcho(false);
    const int fighters = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    std::unique_ptr<Window> window;
    if (draw) {
        WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        window = Window::Open(settings, error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
    }
    {
        Engine engine;
        RenderSystem* renderer = nullptr;
        if (draw) {
            renderer = &engine.AddSystem<RenderSystem>(&Window::GetProcAddress);
            if (!renderer->ok()) {
                state.SkipWithError("renderer failed to start");
                return;
            }
        }
        BuildCrowd(engine.CreateScene("effects"), fighters);
        for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) engine.Step(kFrame);

        for (auto _ : state) {
            engine.Step(kFrame);
            if (draw) {
                window->SwapBuffers();
                gl::api().Finish();  // count the rasteriser's work, not just its queue
            }
        }
        state.counters["particles"] = LiveParticles();  // at the end; the rhythm keeps it about even
        if (renderer) state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    }
}
BENCHMARK(BM_Effects)
    ->ArgNames({"fighters", "draw"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EffectsGather(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.CreateScene("effects");
    BuildCrowd(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) engine.Step(kFrame);
    const Camera* camera = Camera::main();
    if (!camera) {
        state.SkipWithError("no camera");
        return;
    }
    std::vector<ParticleInstance> drawn;
    for (auto _ : state) {
        CollectParticles(camera->worldToCameraMatrix(), drawn);
        benchmark::DoNotOptimize(drawn.data());
    }
    state.counters["particles"] = static_cast<double>(drawn.size());
}
BENCHMARK(BM_EffectsGather)->ArgName("fighters")->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
