#pragma once

#include <cstdint>
#include <vector>

#include "framework/MonoCached.h"
#include "framework/Spells.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

class Animator;
class BattleSceneManager;
class CharacterStats;
class Collider;
class ISpell;
class NavMeshAgent;
class Transform;

/// The controller of every bot. Each tick it keeps a target (a random living
/// fighter, replaced by any closer fighter it notices), walks to it over the
/// navigation mesh, turns to it and swings when close enough, and fires its
/// spells when the target stands at the spell's distance in front of it.
/// Bots act only while the battle runs and they are alive; a stunned bot
/// stands still. The target is held by handle: one destroyed between two
/// ticks reads as gone and another is picked.
class EnemyAI : public MonoCached {
public:
    /// Sphere around the bot in which a closer target is noticed, units.
    static constexpr float kSearchRadius = 5.0f;
    /// Seconds before the first search for a closer target.
    static constexpr float kFirstSearchDelay = 3.0f;
    /// Seconds between two path requests while chasing.
    static constexpr float kPathInterval = 0.5f;
    /// Degrees the bot turns toward its target per tick while in reach.
    static constexpr float kTurnPerTick = 4.0f;
    /// A spell aimed at the target fires only within this many degrees of it.
    static constexpr float kAimDegrees = 10.0f;

    Ref<CharacterStats> characterStats;        ///< the bot's own numbers
    Ref<CharacterStats> targetСharacterStats;  ///< the current target; may be empty
    float attackDistance = 1.0f;               ///< the bot swings with its target at most this far, units
    float targetSearchInterval = kFirstSearchDelay;  ///< seconds to the next search for a closer target
    float pathfindingInterval = 0.0f;                ///< seconds to the next path request
    /// Layers the search for a closer target looks at (all by default).
    std::uint32_t searchLayers = 0xFFFFFFFFu;

    /// One step of the bot (target, chase or swing, spells); nothing while
    /// the battle is not running or the bot is dead.
    void OnTick() override;

    /// Whether the target stands within `_distance` units and within 10
    /// degrees of the bot's facing (the full 3D direction counts).
    bool CheckingRemoteSkills(float _distance) const;
    /// Fires spell `num` of the bot's spell list when the rule of its kind holds;
    /// a spell cooling down ignores it.
    void SpellAiUse(Spells::SpellType _spellType, int num);

    /// The distance a spell of this kind is aimed from; 0 for the healing
    /// spell (used by hit points alone) and for values without a rule.
    static float SpellReach(Spells::SpellType type);

protected:
    void Awake() override;
    void OnClone(const CloneMap& map) override;

private:
    // Where the target stands from the bot: degrees off its facing, and units away.
    struct Aim {
        bool measured = false;
        bool hasTarget = false;
        float degrees = 0.0f;
        float distance = 0.0f;
    };
    Aim MeasureAim() const;
    /// Fires `spell` (of kind `type`) when its rule holds, measuring `aim` if not yet done.
    void TryCast(const CharacterStats& me, ISpell& spell, Spells::SpellType type, Aim& aim);
    static void LookAtTarget(Transform& transform, const Vector3& point, float speed);
    void GetDirectionsToTarget(const CharacterStats& target);
    void SearchCloserTarget(const CharacterStats& me, BattleSceneManager& battle);
    void StopAgent();

    Ref<NavMeshAgent> navmeshagent;
    Ref<Animator> chAnimator;
};

}  // namespace qm
