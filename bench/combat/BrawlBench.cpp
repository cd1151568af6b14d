// Cost of melee combat with the whole engine: fighters cloned from the bot
// template, packed so each has others within reach, all swinging as often as
// their animation lets them. Every frame steps physics, the animation events
// (StartAttack → sphere query → TakeDamage), the bars and the damage popups
// on the UpdateManager. Agents are off, so only combat runs; hit points are
// huge so nobody dies and the load stays the same from frame to frame. The
// arena camera follows the fighter in the middle, as the battle camera
// follows the player, so the popups a player would see are the ones kept.
//
// Run: build/release/bench/combat/bench_combat

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "combat/CharacterStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "presentation/DamagePopup.h"
#include "presentation/FighterPresentation.h"
#include "scenes/DuelScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 1.1f;  // units between neighbours: several inside every swing's reach

// Swings whenever the animation takes a new "Attack".
class Swinger : public Component {
protected:
    void Start() override { stats_ = GetComponent<CharacterStats>(); }
    void Update() override {
        if (CharacterStats* stats = stats_.Get()) stats->StartAttackAnimation();
    }

private:
    Ref<CharacterStats> stats_;
};

void BM_Brawl(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(7);
    const int fighters = static_cast<int>(state.range(0));
    {
        Engine engine;
        AddSimulationSystems(engine);
        Scene& scene = engine.CreateScene("brawl");
        const FighterSounds sounds = FighterSounds::Load();
        GameObject* bot = FighterTemplates::CreateBotTemplate(scene, sounds);
        const FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, bot);
        // Only combat: the template's agent is cloned switched off.
        bot->GetComponent<NavMeshAgent>()->SetEnabled(false);

        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
        GameObject* middle = nullptr;
        for (int i = 0; i < fighters; ++i) {
            const Vector3 at{static_cast<float>(i % side) * kSpacing, 0.0f,
                             static_cast<float>(i / side) * kSpacing};
            GameObject* clone =
                Object::Instantiate(bot, at, Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
            FighterTemplates::Dress(*clone, *managers.catalogue, kStartingOutfit);
            auto* stats = clone->GetComponent<CharacterStats>();
            stats->maxHp = stats->currentHp = 1e9f;
            clone->AddComponent<Swinger>();
            if (i == side * (side / 2) + side / 2 || !middle) middle = clone;
        }
        BuildArenaCamera(scene, middle->transform());
        // Past the first swings, so popups and bars are at their steady count.
        for (int i = 0; i < 120; ++i) engine.Step(kFrame);

        for (auto _ : state) engine.Step(kFrame);

        state.counters["ticks_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // Seconds per fighter per tick (shown in µs when divided out: ×1e6).
        state.counters["us_per_fighter_tick"] =
            benchmark::Counter(static_cast<double>(fighters) * static_cast<double>(state.iterations()) * 1e-6,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["popups"] = static_cast<double>(FindObjectsOfType<DamagePopup>().size());
    }
}
BENCHMARK(BM_Brawl)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Setting up a brawl: every fighter cloned from the bot template and dressed
// from the catalogue, as a battle does for its bots. The scene around them
// (templates, managers) is made outside the timing, and so is its unloading.
void BM_BrawlSetup(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(7);
    const int fighters = static_cast<int>(state.range(0));
    const FighterSounds sounds = FighterSounds::Load();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        AddSimulationSystems(*engine);
        Scene& scene = engine->CreateScene("brawl");
        GameObject* bot = FighterTemplates::CreateBotTemplate(scene, sounds);
        const FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, bot);
        bot->GetComponent<NavMeshAgent>()->SetEnabled(false);
        state.ResumeTiming();

        for (int i = 0; i < fighters; ++i) {
            const Vector3 at{static_cast<float>(i % 40) * kSpacing, 0.0f,
                             static_cast<float>(i / 40) * kSpacing};
            GameObject* clone = Object::Instantiate(bot, at, Quaternion::identity());
            FighterTemplates::Dress(*clone, *managers.catalogue, kStartingOutfit);
        }

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_fighter"] =
        benchmark::Counter(static_cast<double>(fighters) * static_cast<double>(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrawlSetup)
    ->ArgName("fighters")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
