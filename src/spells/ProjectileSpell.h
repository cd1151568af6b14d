#pragma once

#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "spells/ISpell.h"
#include "spells/Spell.h"

namespace qm {

class GameObject;

/// What the four projectile spells share: a cast starts the cooldown and the
/// "SkillShot" animation at once, and half a second later copies the
/// spell's projectile template where the caster then stands, 1 unit up and
/// turned as the caster is, hands it the blow and pushes it forward once.
/// The blow is "SpellModifier" percent of the caster's damage cut to a whole
/// number, undodgeable.
class ProjectileSpell : public Spell, public ISpell {
public:
    /// Seconds between the cast and the projectile's leaving.
    static constexpr float kCastDelay = 0.5f;
    /// Seconds of the stun or freezing a projectile applies.
    static constexpr float kEffectTime = 3.0f;

    /// Plays the sound and starts the cast routine, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill, 1 at the cast (before the projectile leaves) down to 0.
    float ReturnRecoveryTimeForButton() override { return RecoveryFraction(); }
    bool ReturnCdState() override { return IsCd; }
    Spells::SpellType ReturnSpellType() override { return spellType; }

    /// The cast routine (see the class comment); UseSpell runs it on this component.
    Coroutine CastSpell();

protected:
    struct Kind {
        Spells::SpellType type;
        std::string_view element;                         ///< of the spell document
        Ref<GameObject> ParticleController::*projectile;  ///< the template on the caster's effects
        float push;     ///< newtons along the copy's forward, over one physics step
        bool bleeding;  ///< the blow starts bleeding
    };
    explicit ProjectileSpell(const Kind& kind) : kind_(kind) {}

    void Start() override { StartSpell(kind_.type, kind_.element); }

private:
    void Launch();

    Kind kind_;
};

}  // namespace qm
