#pragma once

#include <memory>
#include <vector>

#include "framework/Spells.h"
#include "platform/core/Component.h"

namespace qm {

class AudioClip;
class AudioSource;

/// A fighter's sounds, each played once on the fighter's own sound source on
/// top of what it already plays.
class CharacterAudioSourceController : public Component {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    std::vector<Clip> audioClipAttack;  ///< melee hits; one at random per hit
    Clip audioClipMiss;
    Clip lvlUp;
    Clip critical;  ///< rings out on the struck fighter over the hit when a blow is critical
    // One clip per spell, named like its value.
    Clip stunShot, iceBall, bloodySphere, powerWave, jerk, deafeningWave, fieryLunge, invulnerability,
        treatment, shield, berserk, acceleration, poisonAura, frostExplosion, iceStorm, vampireBlow,
        deathBlow, circularKick;

    void AttackSound();
    void AttackMissSound();
    void LvlUpSound();
    /// `critical`, on top of the attacker's hit sound: a critical blow sounds heavier than a plain one.
    void CriticalSound();
    /// The clip named like `spellType`; a value outside 0..17 plays nothing.
    void SpellSoundEffect(Spells::SpellType spellType);

    /// The clip field named like `spellType`, or nullptr outside 0..17.
    Clip* SpellClip(Spells::SpellType spellType);

protected:
    void Start() override;

private:
    void Play(const Clip& clip);

    Ref<AudioSource> audioSource;
};

}  // namespace qm
