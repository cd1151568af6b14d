// Cost of the spells in a crowd: fighters cloned from the bot template, each
// knowing three spells drawn from every kind the factory can attach, and
// casting each one the moment it is ready. Every frame steps the whole
// engine: physics, the spells' timers on the UpdateManager and the engine's
// own per-frame call, the area queries of strikes and aura pulses, what they
// hand out (blows, freezing, healing), projectiles in flight, the bars and
// the damage popups. Agents are off and nobody swings, so the spells are the
// load; hit points are huge so nobody dies and the crowd stays whole. The
// fighters are bots, so a dash they carry is refused at its cast gate, as in
// a battle.
//
// Each fighter's first cast of each spell waits a random part of that spell's
// cycle (active time plus cooldown), so the casts are spread as they are
// after a few minutes of battle rather than all falling on the first frame.
//
// Run: build/release/bench/spells/bench_spells

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "combat/CharacterStats.h"
#include "combat/FreezingEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "presentation/DamagePopup.h"
#include "presentation/FighterPresentation.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"
#include "spells/ISpell.h"
#include "spells/Spell.h"
#include "spells/SpellFactory.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Units between neighbours: an area spell (radius 3 to 3.5) reaches a dozen
// or more of them, about what a strike meets in a crowded arena.
constexpr float kSpacing = 1.5f;
constexpr int kSpellsPerFighter = 3;
constexpr float kSettleSeconds = 5.0f;  // past the longest freeze (3 s), so effects are at their steady count

// Casts each of its fighter's spells whenever the spell is ready, once a
// first delay of its own has passed.
class Caster : public Component {
public:
    std::vector<float> firstCastAt;  ///< seconds of game time, per entry of spellList
    std::int64_t casts = 0;          ///< casts that went through so far

protected:
    void Start() override { stats_ = GetComponent<CharacterStats>(); }

    void Update() override {
        CharacterStats* stats = stats_.Get();
        if (!stats) return;
        const float now = Time::time();
        for (std::size_t i = 0; i < stats->spellList.size(); ++i) {
            ISpell* spell = stats->spellList[i].Get();
            if (!spell) continue;
            if (i == firstCastAt.size()) {
                // Drawn once the spell has read its numbers.
                const auto* numbers = dynamic_cast<const Spell*>(spell);
                if (numbers && !numbers->HasStarted()) continue;
                const float cycle = numbers ? numbers->duration + numbers->cooldown : 0.0f;
                firstCastAt.push_back(now + Random::Range(0.0f, cycle));
            }
            if (i >= firstCastAt.size()) continue;
            if (now < firstCastAt[i] || spell->ReturnCdState()) continue;
            spell->UseSpell();
            // A cast that went through sets the cooldown; a refused one (a bot's dash) does not.
            if (spell->ReturnCdState()) ++casts;
        }
    }

private:
    Ref<CharacterStats> stats_;
};

// The kinds the factory can attach today; the others join as they are built.
std::vector<Spells::SpellType> ImplementedKinds() {
    std::vector<Spells::SpellType> kinds;
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        if (SpellFactory::Implemented(type)) kinds.push_back(type);
    }
    return kinds;
}

// Casts of the whole crowd so far.
std::int64_t CrowdCasts() {
    std::int64_t sum = 0;
    for (const Caster* caster : FindObjectsOfType<Caster>()) sum += caster->casts;
    return sum;
}

// `fighters` bots in a square grid, each knowing three spells; with `casting`
// each also gets a Caster, otherwise the spells only run their idle steps.
void AddCrowd(const FighterTemplates::Managers& managers, GameObject& bot, int fighters, bool casting,
              const std::vector<Spells::SpellType>& kinds) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
    for (int i = 0; i < fighters; ++i) {
        const Vector3 at{static_cast<float>(i % side) * kSpacing, 0.0f,
                         static_cast<float>(i / side) * kSpacing};
        GameObject* clone =
            Object::Instantiate(&bot, at, Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
        FighterTemplates::Dress(*clone, *managers.catalogue, kStartingOutfit);
        auto* stats = clone->GetComponent<CharacterStats>();
        stats->maxHp = stats->currentHp = 1e9f;
        // Three neighbouring kinds, stepping three along for each fighter, so
        // every kind is carried equally often and no fighter has one twice.
        for (int s = 0; s < kSpellsPerFighter; ++s) {
            const std::size_t k = static_cast<std::size_t>(kSpellsPerFighter * i + s) % kinds.size();
            if (ISpell* spell = SpellFactory::Attach(*clone, kinds[k])) stats->spellList.emplace_back(spell);
        }
        if (casting) clone->AddComponent<Caster>();
    }
}

void BM_SpellBrawl(benchmark::State& state) {
    Log::SetEcho(false);
    Random::InitState(7);
    const int fighters = static_cast<int>(state.range(0));
    const bool casting = state.range(1) != 0;
    const std::vector<Spells::SpellType> kinds = ImplementedKinds();
    if (static_cast<int>(kinds.size()) < kSpellsPerFighter) {
        state.SkipWithError("fewer spell kinds than a fighter learns");
        return;
    }
    {
        Engine engine;
        AddSimulationSystems(engine);
        Scene& scene = engine.CreateScene("spell brawl");
        const FighterSounds sounds = FighterSounds::Load();
        GameObject* bot = FighterTemplates::CreateBotTemplate(scene, sounds);
        const FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, bot);
        // Only spells: the template's agent is cloned switched off.
        bot->GetComponent<NavMeshAgent>()->SetEnabled(false);
        AddCrowd(managers, *bot, fighters, casting, kinds);

        const int settleFrames = static_cast<int>(kSettleSeconds / kFrame);
        for (int i = 0; i < settleFrames; ++i) engine.Step(kFrame);

        const std::int64_t castsBefore = CrowdCasts();
        for (auto _ : state) engine.Step(kFrame);

        const auto ticks = static_cast<double>(state.iterations());
        state.counters["ticks_per_s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
        // Seconds per fighter per tick (shown in µs when divided out: ×1e6).
        state.counters["us_per_fighter_tick"] =
            benchmark::Counter(static_cast<double>(fighters) * ticks * 1e-6,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["casts_per_tick"] = static_cast<double>(CrowdCasts() - castsBefore) / ticks;
        state.counters["kinds"] = static_cast<double>(kinds.size());
        state.counters["popups"] = static_cast<double>(FindObjectsOfType<DamagePopup>().size());
        state.counters["freezes"] = static_cast<double>(FindObjectsOfType<FreezingEffect>().size());
    }
}
// casting:0 is the same crowd with its spells learned and never cast: what
// the fighters cost by themselves, so the rest is what the casts add.
BENCHMARK(BM_SpellBrawl)
    ->ArgNames({"fighters", "casting"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
