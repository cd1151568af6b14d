#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/MonoCached.h"
#include "platform/core/Ref.h"

namespace qm {

class Animator;
class CharacterAudioSourceController;
class CharacterEquipment;
class CharacterUI;
class ISpell;
class ParticleController;
class WeaponTrigger;

/// What a fighter is, player or bot: its numbers, its melee blow, the blows,
/// bleeding ticks and heals it receives, regeneration, death and revival,
/// kills, experience and in-battle levels. Presentation siblings (overhead
/// panel, particles, sounds) and the battle's managers are optional: a
/// missing one is skipped (managers log "Can't find T!"), never a crash.
class CharacterStats : public MonoCached {
public:
    /// One blow, built by the attacker and never changed by the receiver
    /// (a projectile may hand the same record to several victims).
    struct DamageInfo {
        float damageValue = 0.0f;             ///< before the victim's shield; truncated when applied
        bool isBleeding = false;              ///< starts a bleeding series on the victim
        bool isCritical = false;              ///< shown as critical; the amount is the same
        Ref<CharacterStats> attackCharacter;  ///< the attacker; reads empty once its object is gone
        bool cantВodge = false;
        /// The attacker's name when the blow was made, so a kill by a blow or
        /// bleeding that outlives its attacker still names it in the kill feed.
        /// Left empty, the receiver reads it from a living attacker.
        std::string attackerName;
    };

    // ---- numbers (scene data, profile or bot outfitting) ----
    std::string name = "123";
    float maxHp = 0.0f;
    float currentHp = 0.0f;       ///< within [0, maxHp] except after level-ups and hit-point upgrades
    float damage = 0.0f;          ///< base damage of one melee blow
    float movementSpeed = 0.0f;   ///< units per second
    float attackSpeed = 1.0f;     ///< factor of the attack animation; see UpdateAttackSpeed
    float criticalChance = 0.0f;  ///< percent points
    float vampirism = 0.0f;       ///< percent of dealt damage regained
    float chanceBleeding = 0.0f;  ///< percent points
    float chanceDodge = 0.0f;     ///< percent points
    float regeneration = 0.0f;    ///< hit points per regeneration step (every 2 s)
    std::int32_t lvl = 1;
    std::int32_t currentExp = 0;
    std::int32_t maxExp = 100;  ///< always lvl × 100
    std::int32_t levelingPoints =
        0;  ///< level choices earned and not yet taken (negative for outfitted bots)
    std::int32_t killCount = 0;
    std::int32_t coinsCount = 0;
    std::int32_t expForKillingl = 0;  ///< experience the killer of this fighter receives
    Ref<WeaponTrigger> weapon;        ///< the weapon's hit volume; may be empty
    bool isPlayer = false;
    bool invulnerability = false;  ///< blows are ignored
    bool shield = false;           ///< blows are halved
    bool stun = false;             ///< no attacks, no movement
    /// Spells in the order learned. They are components of this fighter's own
    /// object; a handle reads empty if its spell was destroyed on its own.
    std::vector<Ref<ISpell>> spellList;
    Ref<CharacterEquipment> characterEquipment;
    bool isDead = false;

    Ref<CharacterAudioSourceController> characterAudioSourceController;
    float timeLastDamage = 5.0f;              ///< seconds of pause left before regeneration resumes
    float timeLastRegeneration = 0.0f;        ///< seconds to the next regeneration step
    Ref<CharacterStats> lastDamageCharacter;  ///< credited with the kill while its object exists
    std::string lastDamageCharacterName;      ///< kept apart so the kill feed outlives the killer

    // ---- blows, bleeding, healing ----
    void TakeDamage(const DamageInfo& _damageInfo);
    /// A bleeding tick: not dodgeable, not halved by a shield, ignores
    /// invulnerability, gives no vampirism. `_attackerName` empty: read from
    /// a living attacker.
    void BleedingEffectDamage(int _damage, const Ref<CharacterStats>& _attackCharacter,
                              const std::string& _attackerName = {});
    /// Raises hit points up to maxHp; the popup shows the requested amount.
    void Healing(int _value);
    void RegenerationHp();
    void OnTick() override;
    /// A fresh melee blow of this fighter: ±10 % spread, own bleeding and critical rolls.
    DamageInfo СalculationDamage();

    // ---- the attack cycle ----
    /// Fires the animation trigger "Attack" unless stunned.
    void StartAttackAnimation();
    /// The swing's moment, sent by the attack animation's "StartAttack" event.
    void StartAttack();
    /// Strikes every fighter in the front half of a 1.4-unit sphere at the
    /// fighter's feet (height 0), once per collider found.
    void DefiningTargetsForAttack();
    /// The attack animation's end ("EndAttack"); nothing to do.
    void EndAttack();

    // ---- death, revival, counters ----
    void Dead();
    void UpKillCount();
    void UpCoinsCount(int count);
    void UpdateAttackSpeed(float _valueSpeed);
    /// Back to life with full hit points; experience, level, kills, spells and
    /// running effects stay.
    void Resurrection();
    void ChangeCharacterName();
    void StartUpdateCharacterUI();
    /// Development control: the fighter strikes itself with its own (dodgeable) blow.
    void TakeDamageTest();

    // ---- experience and levels ----
    /// Adds experience and levels up as often as it suffices; the remainder carries over.
    void TakeExp(int _exp);

protected:
    void Awake() override;
    void OnClone(const CloneMap& map) override;

private:
    void LvlUp();
    void CalculateMaxExp();
    /// Sets the overlay's experience fill when this is the player's fighter.
    void ShowExpOnOverlay();
    void RedrawHealthBar();

    Ref<Animator> chAnimator;
    Ref<CharacterUI> characterUI;
    Ref<ParticleController> particleController;
};

}  // namespace qm
