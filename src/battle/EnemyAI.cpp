/*
 * Drives a bot tick by tick: keep a target, approach or strike it, then try the spells. OnTick
 * runs these steps in that order on one target handle, which both the search for a closer fighter
 * and the random pick write. Two countdowns pace that search and the path requests. Spells go
 * through TryCast, which weighs hit points for healing and a measured angle and distance for the
 * others.
 */
#include "battle/EnemyAI.h"

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "spells/ISpell.h"

namespace qm {
namespace {

constexpr float kHealBelow = 0.5f;  // share of maxHp under which the healing spell is used

}  // namespace

// The bot's own stats are fetched before the target is drawn, because they are handed to the draw.
// With no battle manager nothing is drawn here, and OnTick picks a target later.
void EnemyAI::Awake() {
    navmeshagent = GetComponent<NavMeshAgent>();
    characterStats = GetComponent<CharacterStats>();
    chAnimator = GetComponent<Animator>();
    if (const BattleSceneManager* battle = BattleSceneManager::instance()) {
        targetСharacterStats = battle->ReturnRandomCharacterStats(characterStats.Get());
    }
    targetSearchInterval = kFirstSearchDelay;
}

void EnemyAI::OnClone(const CloneMap& map) {
    map.Remap(characterStats);
    map.Remap(targetСharacterStats);
}

void EnemyAI::OnTick() {
    BattleSceneManager* battle = BattleSceneManager::instance();
    CharacterStats* me = characterStats.Get();
    if (!battle || !battle->isRound || !me || me->isDead) return;

    CharacterStats* target = targetСharacterStats.Get();
    if (target) {
        if (me->stun) {
            StopAgent();
            return;
        }
        if (targetSearchInterval > 0.0f) {
            targetSearchInterval -= Time::deltaTime();
        } else {
            SearchCloserTarget(*me, *battle);
            // The countdown is not restarted, so after the opening 3 seconds the search runs on
            // each tick that gets this far.
            targetSearchInterval = 0.0f;
            target = targetСharacterStats.Get();
        }

        const Vector3 targetAt = target->transform().position();
        const bool inReach = Vector3::Distance(targetAt, transform().position()) <= attackDistance;
        Animator* animator = chAnimator.Get();
        if (inReach) {
            LookAtTarget(transform(), targetAt, kTurnPerTick);
            me->StartAttackAnimation();
            StopAgent();
            if (animator) animator->SetBool("Move", false);
        } else {
            // Counts down only while the target is out of reach, and starts at 0, so the first
            // chase asks for a path at once.
            if (pathfindingInterval > 0.0f) {
                pathfindingInterval -= Time::deltaTime();
            } else {
                GetDirectionsToTarget(*target);
                pathfindingInterval = kPathInterval;
            }
            if (animator) animator->SetBool("Move", true);
        }
    }

    if (!target || target->isDead) {
        targetСharacterStats = battle->ReturnRandomCharacterStats(me);
        target = targetСharacterStats.Get();
    }
    // With nobody alive to fight, no spell is tried, healing included.
    if (!target || target->isDead) return;

    // Read afresh each round: a cast may teach or remove nothing, but the
    // list is the fighter's, not ours.
    Aim aim;
    for (std::size_t i = 0; i < me->spellList.size(); ++i) {
        if (ISpell* spell = me->spellList[i].Get()) TryCast(*me, *spell, spell->ReturnSpellType(), aim);
    }
}

EnemyAI::Aim EnemyAI::MeasureAim() const {
    Aim aim;
    aim.measured = true;
    const CharacterStats* target = targetСharacterStats.Get();
    if (!target) return aim;
    const Vector3 here = transform().position();
    const Vector3 there = target->transform().position();
    aim.hasTarget = true;
    // The angle includes height while LookAtTarget turns only level: a target 4 units away and 1
    // unit up is about 14 degrees off for a level bot already facing it, over the limit of 10.
    aim.degrees = Quaternion::Angle(transform().rotation(), Quaternion::LookRotation(there - here));
    aim.distance = Vector3::Distance(here, there);
    return aim;
}

void EnemyAI::TryCast(const CharacterStats& me, ISpell& spell, Spells::SpellType type, Aim& aim) {
    if (type == Spells::treatment) {
        // The first test keeps a zero maxHp out of the division. With maxHp 100, 49 hit points
        // cast and 50 do not.
        if (me.maxHp > 0.0f && me.currentHp / me.maxHp < kHealBelow) spell.UseSpell();
        return;
    }
    const float reach = SpellReach(type);
    if (reach <= 0.0f) return;
    // Measured once for every spell of the round, and again after a cast,
    // which may move either fighter.
    if (!aim.measured) aim = MeasureAim();
    if (!aim.hasTarget || !(aim.degrees < kAimDegrees && aim.distance <= reach)) return;
    spell.UseSpell();
    aim = {};
}

void EnemyAI::SearchCloserTarget(const CharacterStats& me, BattleSceneManager& battle) {
    const CharacterStats* current = targetСharacterStats.Get();
    if (!current) return;
    const Vector3 here = transform().position();
    // Serves as the distance to beat: the grid returns only a strictly nearer fighter, so a tie
    // keeps the current target. With that target at 6 units, a fighter at 3 whose body touches the
    // 5-unit sphere can take over.
    const float nearest = Vector3::Distance(current->transform().position(), here);
    // The fighters whose bodies the sphere touches, read from where the
    // battle's fighters stand rather than by a physics query per bot.
    if (CharacterStats* closer =
            battle.fighterGrid().Closest(here, kSearchRadius, searchLayers, nearest, &me)) {
        targetСharacterStats = closer;
    }
}

void EnemyAI::LookAtTarget(Transform& transform, const Vector3& point, float speed) {
    const Vector3 direction = (point - transform.position()).Normalized();
    const Vector3 flat{direction.x, 0.0f, direction.z};
    // Straight above or below: there is no horizontal way to turn.
    if (flat.SqrMagnitude() < 1e-10f) return;
    // The turn is capped at `speed` degrees per call: at 4, a gap of 10 degrees closes in steps of
    // 4, 4 and 2.
    transform.SetRotation(
        Quaternion::RotateTowards(transform.rotation(), Quaternion::LookRotation(flat), speed));
}

void EnemyAI::GetDirectionsToTarget(const CharacterStats& target) {
    NavMeshAgent* agent = navmeshagent.Get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    // Lifts the stop set by StopAgent, without which a new destination would not get the bot
    // moving.
    agent->SetIsStopped(false);
    agent->SetDestination(target.transform().position());
}

void EnemyAI::StopAgent() {
    NavMeshAgent* agent = navmeshagent.Get();
    if (agent && agent->isActiveAndEnabled()) agent->SetIsStopped(true);
}

bool EnemyAI::CheckingRemoteSkills(float _distance) const {
    const Aim aim = MeasureAim();
    return aim.hasTarget && aim.degrees < kAimDegrees && aim.distance <= _distance;
}

float EnemyAI::SpellReach(Spells::SpellType type) {
    switch (type) {
        case Spells::stunShot:
        case Spells::iceBall:
        case Spells::bloodySphere:
        case Spells::powerWave:
            return 4.0f;
        case Spells::jerk:
        case Spells::acceleration:
        case Spells::deafeningWave:
        case Spells::fieryLunge:
            return 7.0f;
        case Spells::poisonAura:
        case Spells::frostExplosion:
        case Spells::iceStorm:
            return 2.0f;
        case Spells::vampireBlow:
        case Spells::deathBlow:
        case Spells::circularKick:
        case Spells::shield:
        case Spells::berserk:
        case Spells::invulnerability:
            return 1.0f;
        case Spells::treatment:
            break;
    }
    // Zero makes TryCast refuse the spell; treatment never gets that far there, as it is settled
    // by hit points first.
    return 0.0f;
}

void EnemyAI::SpellAiUse(Spells::SpellType _spellType, int num) {
    CharacterStats* me = characterStats.Get();
    if (!me || num < 0 || num >= static_cast<int>(me->spellList.size())) return;
    ISpell* spell = me->spellList[static_cast<std::size_t>(num)].Get();
    if (!spell) return;
    // Starting unmeasured makes TryCast take the angle and distance at this moment. The caller's
    // type, not the spell's own, picks the rule.
    Aim aim;
    TryCast(*me, *spell, _spellType, aim);
}

}  // namespace qm
