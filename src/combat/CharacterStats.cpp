#include "combat/CharacterStats.h"

#include <algorithm>

#include "combat/BleedingEffect.h"
#include "combat/CharacterMechanics.h"
#include "combat/FighterLookup.h"
#include "combat/FighterOverlay.h"
#include "combat/FighterRegistry.h"
#include "combat/LevelChoices.h"
#include "combat/RevivalOffer.h"
#include "combat/WeaponTrigger.h"
#include "framework/ConfigsManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/CharacterAudioSourceController.h"
#include "presentation/CharacterUI.h"
#include "presentation/DamagePopup.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

constexpr float kDamagePause = 5.0f;       // seconds without damage before regeneration resumes
constexpr float kRegenerationStep = 2.0f;  // seconds between regeneration steps
constexpr float kMeleeReach = 1.4f;        // radius of the swing's sphere, units
constexpr float kBotRemovalDelay = 3.0f;   // seconds a dead bot keeps its last pose
constexpr int kBleedingTicks = 4;
constexpr int kExpPerLevel = 100;  // level L to L + 1 takes L × 100

// A chance in percent points succeeds when it is at least a draw in [0, 100),
// so 0 still succeeds once in a hundred and 99 always does.
bool Roll(float chance) { return chance >= static_cast<float>(Random::Range(0, 100)); }

}  // namespace

void CharacterStats::Awake() {
    lvl = 1;
    chAnimator = GetComponent<Animator>();
    characterUI = GetComponent<CharacterUI>();
    particleController = GetComponent<ParticleController>();
    characterAudioSourceController = GetComponent<CharacterAudioSourceController>();
    if (Animator* animator = chAnimator.Get()) {
        animator->AddEventListener("StartAttack", this, [this] { StartAttack(); });
        animator->AddEventListener("EndAttack", this, [this] { EndAttack(); });
    }
    if (isPlayer) {
        if (FighterOverlay* ui = FighterOverlay::instance()) {
            ui->UpdateCoinsCount(coinsCount);
            ui->UpdateKillCount(killCount);
        }
    }
    if (WeaponTrigger* ownWeapon = weapon.Get()) ownWeapon->AcceptWeapon(this);
    CalculateMaxExp();
    StartUpdateCharacterUI();
}

void CharacterStats::OnClone(const CloneMap& map) {
    // Scene data that points into the fighter's own tree follows the clone;
    // the siblings are looked up again in Awake.
    map.Remap(weapon);
    map.Remap(characterEquipment);
    for (Ref<ISpell>& spell : spellList) map.Remap(spell);
}

// ---------------------------------------------------------------------------
// Blows

CharacterStats::DamageInfo CharacterStats::СalculationDamage() {
    DamageInfo info;
    info.damageValue = static_cast<float>(static_cast<int>(Random::Range(0.9f * damage, 1.1f * damage)));
    info.isBleeding = Roll(chanceBleeding);
    info.isCritical = Roll(criticalChance);
    info.attackCharacter = this;
    info.cantВodge = false;
    info.attackerName = name;
    return info;
}

void CharacterStats::TakeDamage(const DamageInfo& _damageInfo) {
    if (invulnerability || isDead) return;
    if (!_damageInfo.cantВodge && Roll(chanceDodge)) {
        if (CharacterUI* ui = characterUI.Get()) ui->PopupHealthChanges(DamagePopup::dodge, 0);
        return;
    }

    // A projectile's caster may be gone by the time its blow lands: the
    // attacker is only ever read through the handle.
    CharacterStats* attacker = _damageInfo.attackCharacter.Get();
    lastDamageCharacter = _damageInfo.attackCharacter;
    lastDamageCharacterName = !_damageInfo.attackerName.empty() ? _damageInfo.attackerName
                              : attacker                        ? attacker->name
                                                                : std::string();

    int dealt = static_cast<int>(_damageInfo.damageValue);
    if (shield) dealt /= 2;
    if (CharacterUI* ui = characterUI.Get()) {
        ui->PopupHealthChanges(_damageInfo.isCritical ? DamagePopup::critically : DamagePopup::normal, dealt);
    }
    // Heard where the orange number shows, over the attacker's hit sound.
    if (_damageInfo.isCritical) {
        if (CharacterAudioSourceController* audio = characterAudioSourceController.Get())
            audio->CriticalSound();
    }

    if (_damageInfo.isBleeding) {
        // From the unshielded value, never less than 1 a tick.
        int perTick = std::max(1, static_cast<int>(_damageInfo.damageValue / 5.0f));
        auto* bleeding = gameObject().AddComponent<BleedingEffect>();
        bleeding->BleedingEffectParam(kBleedingTicks, perTick, _damageInfo.attackCharacter,
                                      lastDamageCharacterName);
    }

    timeLastDamage = kDamagePause;
    currentHp -= static_cast<float>(dealt);
    if (currentHp <= 0.0f) {
        currentHp = 0.0f;
        Dead();
    }
    RedrawHealthBar();

    // Also after a killing blow, and only for an attacker whose object still
    // exists (looked up again: the death may have run code of other parts).
    attacker = _damageInfo.attackCharacter.Get();
    if (attacker && attacker->vampirism > 0.0f) {
        attacker->Healing(
            std::max(1, static_cast<int>(attacker->vampirism / 100.0f * static_cast<float>(dealt))));
    }
}

void CharacterStats::BleedingEffectDamage(int _damage, const Ref<CharacterStats>& _attackCharacter,
                                          const std::string& _attackerName) {
    if (isDead) return;
    lastDamageCharacter = _attackCharacter;
    if (!_attackerName.empty()) {
        lastDamageCharacterName = _attackerName;
    } else if (CharacterStats* attacker = _attackCharacter.Get()) {
        lastDamageCharacterName = attacker->name;
    }
    timeLastDamage = kDamagePause;
    currentHp -= static_cast<float>(_damage);
    if (currentHp <= 0.0f) {
        currentHp = 0.0f;
        Dead();
    }
    if (CharacterUI* ui = characterUI.Get()) ui->PopupHealthChanges(DamagePopup::bleeding, _damage);
    RedrawHealthBar();
}

void CharacterStats::Healing(int _value) {
    currentHp = std::min(maxHp, currentHp + static_cast<float>(_value));
    if (CharacterUI* ui = characterUI.Get()) ui->PopupHealthChanges(DamagePopup::healing, _value);
    RedrawHealthBar();
}

// ---------------------------------------------------------------------------
// Regeneration

void CharacterStats::OnTick() {
    if (regeneration <= 0.0f || isDead) return;
    if (timeLastDamage > 0.0f) {
        timeLastDamage -= Time::deltaTime();
    } else if (timeLastRegeneration > 0.0f) {
        timeLastRegeneration -= Time::deltaTime();
    } else {
        RegenerationHp();
        timeLastRegeneration = kRegenerationStep;
    }
}

void CharacterStats::RegenerationHp() {
    if (currentHp < maxHp) {
        currentHp += regeneration;
        if (CharacterUI* ui = characterUI.Get()) {
            ui->PopupHealthChanges(DamagePopup::healing, static_cast<int>(regeneration));
        }
        currentHp = std::min(currentHp, maxHp);
    }
    RedrawHealthBar();
}

// ---------------------------------------------------------------------------
// The attack cycle

void CharacterStats::StartAttackAnimation() {
    if (stun) return;
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("Attack");
}

void CharacterStats::StartAttack() { DefiningTargetsForAttack(); }

void CharacterStats::DefiningTargetsForAttack() {
    const Vector3 position = transform().position();
    const Vector3 forward = transform().forward();
    bool struck = false;
    // The fighter on each collider's body, remembered per collider: a crowd's
    // swings meet the same colliders again and again.
    Scene* scene = gameObject().scene();
    if (!scene) return;
    FighterLookup& fighters = scene->Service<FighterLookup>();
    for (Collider* collider : Physics::OverlapSphere({position.x, 0.0f, position.z}, kMeleeReach)) {
        // A blow may kill and so disable or destroy colliders further down the
        // list; those are passed over.
        if (!IsAlive()) return;
        if (!collider->IsAlive()) continue;
        CharacterStats* target = fighters.FighterOf(*collider);
        if (!target || target == this) continue;
        Vector3 toTarget = target->transform().position() - position;
        if (Vector3::Dot(forward, toTarget) > 0.0f && !target->isDead) {
            target->TakeDamage(СalculationDamage());
            struck = true;
        }
    }
    if (CharacterAudioSourceController* audio = characterAudioSourceController.Get()) {
        if (struck) {
            audio->AttackSound();
        } else {
            audio->AttackMissSound();
        }
    }
}

void CharacterStats::EndAttack() {}

// ---------------------------------------------------------------------------
// Death and revival

void CharacterStats::Dead() {
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("IsDead");
    isDead = true;

    if (FighterOverlay* ui = FighterOverlay::instance()) ui->MurderReport(lastDamageCharacterName, name);

    // The kill and its experience go to a killer that still exists, even one
    // that has died meanwhile; a killer whose object is gone is credited with
    // nothing (its name is in the feed above).
    if (CharacterStats* killer = lastDamageCharacter.Get()) {
        killer->UpKillCount();
        killer->TakeExp(expForKillingl);
    }

    FighterRegistry* battle = FighterRegistry::instance();
    if (battle) battle->RemoveCharacterToList(this);

    if (isPlayer) {
        if (auto* controller = GetComponent<CharacterController>()) controller->SetEnabled(false);
        if (auto* mechanics = GetComponent<CharacterMechanics>()) mechanics->canMove = false;
        RevivalOffer* ads = RevivalOffer::instance();
        if (ads && ads->CanResurrection()) {
            if (FighterOverlay* ui = FighterOverlay::instance()) ui->ResurrectionWindowActiv(true);
        } else if (battle) {
            battle->EndBattle();
        }
        return;
    }

    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    // A fallen bot lies still until it is removed: six hundred lie at once in
    // a crowded endless battle, and their panels need not turn every frame.
    if (CharacterUI* ui = characterUI.Get()) ui->FighterFell();
    if (battle && battle->ReplacesFallenBots()) battle->EnemySpawn(-1);
    Destroy(&gameObject(), kBotRemovalDelay);
}

void CharacterStats::Resurrection() {
    if (auto* controller = GetComponent<CharacterController>()) controller->SetEnabled(true);
    if (auto* mechanics = GetComponent<CharacterMechanics>()) mechanics->canMove = true;
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("Resurrection");
    const bool wasDead = isDead;
    isDead = false;
    // A living fighter is already in the registry; a second entry would
    // outlive its next death and leave bots chasing a corpse.
    if (wasDead) {
        if (FighterRegistry* battle = FighterRegistry::instance()) battle->AddCharacterToList(this);
    }
    currentHp = maxHp;
    RedrawHealthBar();
}

// ---------------------------------------------------------------------------
// Small operations

void CharacterStats::UpKillCount() {
    ++killCount;
    if (isPlayer) {
        if (FighterOverlay* ui = FighterOverlay::instance()) ui->UpdateKillCount(killCount);
    }
}

void CharacterStats::UpCoinsCount(int count) {
    coinsCount += count;
    if (FighterOverlay* ui = FighterOverlay::instance()) ui->UpdateCoinsCount(coinsCount);
}

void CharacterStats::UpdateAttackSpeed(float _valueSpeed) {
    attackSpeed += _valueSpeed;
    if (Animator* animator = chAnimator.Get()) animator->SetFloat("AttackSpeed", attackSpeed);
}

void CharacterStats::ChangeCharacterName() {
    if (CharacterUI* ui = characterUI.Get()) ui->ChangeName(name);
}

void CharacterStats::StartUpdateCharacterUI() {
    ChangeCharacterName();
    RedrawHealthBar();
    if (isPlayer) {
        if (FighterOverlay* ui = FighterOverlay::instance()) {
            ui->UpdateExpSlider(static_cast<float>(currentExp) / static_cast<float>(maxExp));
            ui->UpdateCurrentLvl(lvl);
        }
    }
}

void CharacterStats::TakeDamageTest() { TakeDamage(СalculationDamage()); }

void CharacterStats::RedrawHealthBar() {
    if (CharacterUI* ui = characterUI.Get()) ui->UpdateHealthBar(currentHp, maxHp);
}

// ---------------------------------------------------------------------------
// Experience and levels

void CharacterStats::TakeExp(int _exp) {
    currentExp += _exp;
    while (currentExp >= maxExp) {
        currentExp -= maxExp;
        LvlUp();
        CalculateMaxExp();
    }
    ShowExpOnOverlay();
}

void CharacterStats::LvlUp() {
    if (ParticleController* particles = particleController.Get()) particles->LvlUpEffect();
    ++lvl;
    ++levelingPoints;
    if (ConfigsManager* configs = ConfigsManager::instance()) {
        // The gain is added to both: a level-up is no full heal.
        maxHp += configs->MaxHpLvlUp;
        currentHp += configs->MaxHpLvlUp;
    }
    RedrawHealthBar();
    // With two or more points a choice is already open; the next one is
    // offered when it is taken.
    if (levelingPoints == 1) {
        if (LevelChoices* upgrades = LevelChoices::instance()) upgrades->PassiveUpgradeDefinition(lvl, this);
    }
    if (isPlayer) {
        if (FighterOverlay* ui = FighterOverlay::instance()) ui->UpdateCurrentLvl(lvl);
    }
    if (CharacterAudioSourceController* audio = characterAudioSourceController.Get()) audio->LvlUpSound();
}

void CharacterStats::CalculateMaxExp() { maxExp = lvl * kExpPerLevel; }

void CharacterStats::ShowExpOnOverlay() {
    if (!isPlayer) return;
    if (FighterOverlay* ui = FighterOverlay::instance()) {
        ui->UpdateExpSlider(static_cast<float>(currentExp) / static_cast<float>(maxExp));
    }
}

}  // namespace qm
