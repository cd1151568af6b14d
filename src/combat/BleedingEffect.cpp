/*
 * Times one bleeding series and hands its ticks to the victim's CharacterStats, which does the
 * hit-point, death and kill-credit work. BleedingEffectParam fills in the series right after
 * attaching; Start then finds the victim and sets the timer, leaving those values alone. Update
 * either runs the timer down or deals a tick.
 */
#include "combat/BleedingEffect.h"

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace qm {
namespace {
constexpr float kFirstTickDelay = 0.5f;  // seconds from the blow to the first tick
constexpr float kTickInterval = 1.0f;    // seconds between ticks
}  // namespace

void BleedingEffect::BleedingEffectParam(int _countTick, int _damageForTick,
                                         CharacterStats* _attackCharacter) {
    BleedingEffectParam(_countTick, _damageForTick, Ref<CharacterStats>(_attackCharacter),
                        _attackCharacter ? _attackCharacter->name : std::string());
}

void BleedingEffect::BleedingEffectParam(int _countTick, int _damageForTick,
                                         const Ref<CharacterStats>& _attackCharacter,
                                         std::string _attackerName) {
    countTick = _countTick;
    damageForTick = _damageForTick;
    attackCharacter = _attackCharacter;
    attackerName = std::move(_attackerName);
}

void BleedingEffect::Start() {
    time = kFirstTickDelay;
    characterStats = GetComponent<CharacterStats>();
    if (!characterStats) {
        Log::Error("BleedingEffect on '" + gameObject().name() +
                   "': the object has no CharacterStats to bleed; attach bleeding to fighters only");
        Destroy(this);
    }
}

void BleedingEffect::Update() {
    CharacterStats* victim = characterStats.Get();
    if (!victim) return;
    if (time > 0.0f) {
        time -= Time::deltaTime();
        return;
    }
    // A dead victim ignores the tick while the count still runs down, so a fighter revived midway
    // takes only the ticks left.
    victim->BleedingEffectDamage(damageForTick, attackCharacter, attackerName);
    // Set afresh, not added to, so overshoot is dropped and a long frame deals one tick at most.
    time = kTickInterval;
    // Counted after the tick: 4 deals four, and 0 would still deal one.
    if (--countTick <= 0) {
        characterStats.Reset();  // no further tick in the frames left before removal
        Destroy(this);
    }
}

}  // namespace qm
