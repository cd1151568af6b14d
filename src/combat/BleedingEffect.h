#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;

/// Damage over time on the fighter whose object it is attached to: the first
/// tick 0.5 s after the start, then one every second, then it removes itself.
/// Runs on the engine's own per-frame step.
class BleedingEffect : public Component {
public:
    std::int32_t countTick = 0;           ///< ticks still to deal
    std::int32_t damageForTick = 0;       ///< hit points per tick
    float time = 0.0f;                    ///< seconds to the next tick
    Ref<CharacterStats> attackCharacter;  ///< credited with the damage and the kill while it exists
    std::string attackerName;             ///< the attacker's name, kept for the kill feed

    /// Sets the series; call right after attaching the effect.
    void BleedingEffectParam(int _countTick, int _damageForTick, CharacterStats* _attackCharacter);
    /// The same with the attacker's name as it was when the blow was made.
    void BleedingEffectParam(int _countTick, int _damageForTick, const Ref<CharacterStats>& _attackCharacter,
                             std::string _attackerName);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<CharacterStats> characterStats;  // the victim
};

}  // namespace qm
