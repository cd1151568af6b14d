#pragma once

#include <array>

#include "framework/Spells.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

class BattleView;
class GameObject;
struct SeenFighter;

/// What the autopilot means to do with its controls this moment.
struct Intent {
    Vector2 stick;        ///< the stick's direction, (0, 0) to stand
    bool strike = false;  ///< press the attack
    int spell = -1;       ///< press spell button 0, 1 or 2; −1 none
    bool leave = false;   ///< ask to leave the battle (Escape)
};

/// How the autopilot fights, from what it sees: it takes on the fighters that
/// come for it while it is healthy and runs from them when it is not,
/// finishes off the wounded, keeps its distance from the rest, and casts each
/// spell by a simple rule of its kind (a heal when hurt, a shield when struck
/// at, a blow around it when someone is close, a projectile when it faces its
/// target). A fighter "comes for it" when it is close, or near and facing it.
///
/// It walks straight at where it goes and, when a wall or a pillar holds it
/// (it moved far less than its stick asked), turns aside for a moment.
class Tactics {
public:
    /// Centre-to-centre distance it strikes from, units: the swing reaches
    /// 1.4 units from the feet in front, bodies have a radius of 0.5.
    static constexpr float kReach = 1.15f;
    /// A fighter this close, or this near and facing it within kHuntAngle, comes for it.
    static constexpr float kCloseBy = 1.8f;
    static constexpr float kHuntRange = 6.0f;
    static constexpr float kHuntAngle = 40.0f;  ///< degrees
    /// Its own bar at or below this share, it runs from a fighter whose bar is
    /// more than kEvenMargin fuller than its own, and fights the rest.
    static constexpr float kRunBelow = 0.4f;
    static constexpr float kEvenMargin = 0.1f;
    /// Two coming for it at once make it run while its own bar is below this
    /// share, unless the nearer one is wounded.
    static constexpr float kOutnumberedBelow = 0.9f;
    /// Running from one hunter this long, seconds, it turns and fights: a chase
    /// between two fighters that do not heal would never end.
    static constexpr double kRunAtMost = 8.0;
    /// An opponent whose bar is below this share is worth chasing, within kChaseRange.
    static constexpr float kWounded = 0.45f;
    static constexpr float kChaseRange = 12.0f;
    /// It keeps at least this far from fighters it is not fighting, units.
    static constexpr float kKeepAway = 5.0f;

    /// Walks from spawn point to spawn point while nobody is in sight.
    bool roams = false;
    /// Asks to leave once nobody has been in sight for this long, seconds; 0 never.
    float leaveWhenAloneFor = 0.0f;

    /// The intent for this moment; `now` is the game time, seconds.
    Intent Decide(const BattleView& view, double now);

private:
    struct Situation;
    void StandIfCornered(Situation& s, double now);
    void Engage(const SeenFighter& me, const SeenFighter& target, Intent& intent) const;
    Vector2 AwayFrom(const Situation& s, float pull) const;
    Vector2 Roam(const SeenFighter& me);
    int ChooseSpell(const BattleView& view, const Situation& s, double now);
    bool SpellFits(Spells::SpellType type, const Situation& s) const;
    Vector2 AroundObstacles(const SeenFighter& me, Vector2 stick, double now);

    std::array<double, 3> pressedAt_{-1e9, -1e9, -1e9};  // game time of each button's last press
    double lastSeenAt_ = 0.0;
    double runningSince_ = -1.0;       // game time it began to keep away from the one near it, −1 while not
    Ref<GameObject> standingAgainst_;  // the one it turned to fight, if any
    int waypoint_ = 0;
    // Walking into an obstacle: where it stood at the last look, how many
    // looks in a row it hardly moved, and the turn it makes until `asideUntil_`.
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    int heldLooks_ = 0;
    double asideUntil_ = -1.0;
    float asideSign_ = 1.0f;
};

}  // namespace qm
