#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "spells/ISpell.h"
#include "spells/Spell.h"

namespace qm {

class CharacterMechanics;
class CharacterStats;
class Collider;

/// What the three dashes share: the player's fighter is hurled along its
/// facing at `speed` units per second for the spell's "Duration", moved by the
/// spell through the player's own character mover while its steering is
/// switched off. Bots may carry a dash but the cast gate refuses them.
///
/// A player that dies mid-dash stops where it fell: the dash keeps its
/// timers but no longer moves the body (whose mover the death switched off),
/// strikes nobody, and at its end leaves the steering as the death and any
/// revival since have set it.
class DashSpell : public Spell, public ISpell {
public:
    /// Starts the dash along the player's facing, if the owner is the player,
    /// the player's mover exists and the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill: 1 while dashing, then down to 0.
    float ReturnRecoveryTimeForButton() override { return RecoveryFraction(); }
    bool ReturnCdState() override { return IsCd; }
    Spells::SpellType ReturnSpellType() override { return spellType; }

    /// One movement step: the dash's ground velocity plus the vertical speed
    /// the player had at the cast, times the frame time.
    void Move();
    /// Ends the dash: the animation flag and the effect off, the steering back
    /// (unless the player fell during the dash).
    void EndSpell() override;

protected:
    /// The class's own numbers and looks.
    struct Kind {
        Spells::SpellType type;
        std::string_view element;        ///< of the spell document
        std::string_view animationFlag;  ///< boolean held true while dashing
        void (ParticleController::*effect)(bool);
    };
    explicit DashSpell(const Kind& kind) : kind_(kind) {}

    void Start() override;
    void WhileActive() override { Move(); }

    /// The contact rule of the striking dashes: during the dash, a fighter on
    /// `other`'s own object that is not the caster is struck with an
    /// undodgeable blow of `spellModifier` percent of the caster's damage.
    /// Returns the fighter struck, or an empty handle.
    Ref<CharacterStats> StrikeTouched(Collider& other);

private:
    /// The dash velocity for a facing of `angle` degrees (0 = +z, 90 = +x):
    /// `speed` split between x and z in proportion to the angle within its
    /// quarter turn, so |x| + |z| = `speed`; y is 0.
    Vector3 VectorDefinition(float angle) const;
    void ShowDash(bool state);
    /// Whether the owner has died since the cast; once it has, the dash lets go of the body.
    bool Fallen();

    Kind kind_;
    Ref<CharacterMechanics> characterMechanics;  ///< always the player's, whoever owns the spell
    Vector3 moveVector;                          ///< units per second; y rewritten every step
    float speed = 30.0f;                         ///< units per second along an axis
    bool fell_ = false;                          ///< the owner died during this dash
};

}  // namespace qm
