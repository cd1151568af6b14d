#pragma once

#include <string_view>

#include "framework/MonoCached.h"
#include "framework/Spells.h"
#include "platform/core/Ref.h"
#include "spells/ISpell.h"

namespace qm {

class Animator;
class CharacterStats;
class ParticleController;

/// Base of the eighteen spells: the three configured numbers, the active
/// time and the cooldown. A spell is a component on its fighter's object,
/// attached when the fighter learns it, and it steps once per frame whether
/// or not the fighter is alive.
///
/// A concrete spell derives from `Spell` and `ISpell`, calls `StartSpell`
/// from its `Start`, opens every `UseSpell` with `PassCastGate`, and runs one
/// of the two timer steps each frame (from `OnTick` or from `Update`).
class Spell : public MonoCached {
public:
    Spells::SpellType spellType = Spells::stunShot;  ///< written by the concrete class when it starts
    float spellModifier = 0.0f;                      ///< the spell's main number; its meaning is per spell
    float cooldown = 0.0f;                           ///< seconds of the full cooldown
    float currentCooldown = 0.0f;                    ///< seconds of cooldown still to run
    float duration = 0.0f;                           ///< seconds of the full active time
    float currentDuration = 0.0f;                    ///< seconds of active time still to run
    bool isActiv = false;                            ///< the effect is running (duration spells only)
    bool IsCd = false;  ///< cannot be cast: set by a cast, cleared after the cooldown

    /// One cooldown step: subtracts the frame time while positive, else ends the cooldown.
    void UpdateTimerCd();
    /// Begins the full cooldown.
    void StartCd();
    /// Begins the full active time.
    void StartDuration();
    /// One active-time step: subtracts the frame time while positive, else
    /// `EndSpell()` and the effect is over.
    void UpdateTimerDuration();

    /// Whether the spell has run its start (its numbers are read).
    bool HasStarted() const { return started_; }

    /// `currentCooldown / cooldown`, the fill of a spell button's cooldown
    /// overlay; 0 for a spell without a cooldown (a document that gave it
    /// none), which is ready again on its next step.
    float RecoveryFraction() const { return cooldown > 0.0f ? currentCooldown / cooldown : 0.0f; }

protected:
    /// The start's shared steps: finds the owner's stats, animator and
    /// effects, writes `type` and reads `element` of the spell document.
    void StartSpell(Spells::SpellType type, std::string_view element);

    /// Reads "SpellModifier", "Cooldown" and "Duration" of `element` under the
    /// document's "Configs" root. A root of another name leaves every value
    /// at 0 without a report; a missing element or attribute, or one that is
    /// no number, is logged and stops the read there (what was read stays).
    void LoadConfig(std::string_view element);

    /// The cast gate after the family's own first step: false while the
    /// spell cools down or before its start; otherwise plays the spell's
    /// sound and returns true.
    bool PassCastGate();

    /// A duration spell's cast: active and cooling, both timers full.
    void BeginActiveCast();
    /// An instant spell's cast: cooling with the full cooldown.
    void BeginInstantCast();

    /// One frame of a duration spell: while active, `WhileActive()` and then
    /// the active-time step (`EndSpell()` when it has run out); otherwise the
    /// cooldown step.
    void DurationSpellStep();
    /// One frame of an instant spell: the cooldown step while cooling.
    void InstantSpellStep();

    /// A duration spell's running work on each active frame (auras, dashes).
    virtual void WhileActive() {}
    /// Ends a duration spell's effect.
    virtual void EndSpell() {}

    /// A copied fighter's spell acts on the copy, also before its own start
    /// has looked the siblings up again.
    void OnClone(const CloneMap& map) override;

    Ref<ParticleController> particleController;  ///< the owner's effects and projectile templates
    Ref<CharacterStats> _characterStats;         ///< the owner
    Ref<Animator> chAnimator;                    ///< the owner's animation controller

private:
    bool started_ = false;
};

}  // namespace qm
