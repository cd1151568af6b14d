#include "autopilot/Tactics.h"

#include <cmath>

#include "autopilot/BattleView.h"
#include "platform/math/Mathf.h"

namespace qm {
namespace {

constexpr float kTurnInPlace = 0.08f;  // stick that turns it toward a target without walking off
constexpr float kFacing = 12.0f;       // degrees off its target it strikes without turning
constexpr float kAim = 7.0f;           // degrees off its target it fires a projectile or a dash
constexpr float kArenaRadius = 11.0f;  // it keeps within this of the centre when running, units
constexpr float kWaypointRadius = 11.0f;
constexpr int kWaypoints = 8;
constexpr float kHeldMove = 0.02f;  // units per look that count as held by something
constexpr int kHeldLooks = 3;       // looks in a row before it turns aside
constexpr double kAsideSeconds = 0.6;
constexpr float kAsideDegrees = 80.0f;
constexpr double kPressGap = 0.5;  // seconds before a button is pressed again

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

Vector2 Towards(Vector3 from, Vector3 to) {
    const Vector2 d = Flat(to - from);
    return d.SqrMagnitude() > 1e-8f ? d.Normalized() : Vector2{};
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

struct Tactics::Situation {
    const SeenFighter* me = nullptr;
    const SeenFighter* hunter = nullptr;   // the nearest fighter coming for it
    const SeenFighter* wounded = nullptr;  // the nearest badly hurt one within chasing range
    const SeenFighter* nearest = nullptr;
    const SeenFighter* target = nullptr;  // the one it fights, if any
    const BattleView* view = nullptr;
    bool fleeing = false;
    float health = 1.0f;

    int Within(float range) const {
        int count = 0;
        for (const SeenFighter& other : view->others())
            count += !other.down && other.distance <= range ? 1 : 0;
        return count;
    }
    float targetDistance() const { return target ? target->distance : 1e9f; }
    bool FacesTarget(float degrees) const { return target && me->Faces(target->position, degrees); }
};

Intent Tactics::Decide(const BattleView& view, double now) {
    Intent intent;
    const SeenFighter& me = view.me();
    if (me.down) {
        hasLastPosition_ = false;
        return intent;
    }
    Situation s;
    s.me = &me;
    s.view = &view;
    s.health = me.health;
    int hunters = 0;
    for (const SeenFighter& other : view.others()) {
        if (other.down) continue;
        if (!s.nearest) s.nearest = &other;
        const bool comes = other.distance < kCloseBy ||
                           (other.distance < kHuntRange && other.Faces(me.position, kHuntAngle));
        if (comes && !s.hunter) s.hunter = &other;
        hunters += comes ? 1 : 0;
        if (other.health < kWounded && other.distance < kChaseRange && !s.wounded) s.wounded = &other;
    }
    if (s.nearest) lastSeenAt_ = now;
    // Two at once win against it unless it is fresh and the nearer one is nearly done.
    const bool outnumbered = hunters >= 2 && (s.health < kOutnumberedBelow || s.hunter->health > kWounded);

    // Hurt, it takes on only those no better off than itself: it would lose to the others.
    auto winnable = [&](const SeenFighter& other) {
        return s.health > kRunBelow || other.health <= s.health + kEvenMargin;
    };
    if (s.hunter && !outnumbered && winnable(*s.hunter)) {
        s.target = s.hunter;
    } else if (s.hunter) {
        s.fleeing = true;
        intent.stick = AwayFrom(s, 1.0f);
    } else if (s.wounded && winnable(*s.wounded)) {
        s.target = s.wounded;
    } else if (s.nearest && s.nearest->distance < kKeepAway) {
        intent.stick = AwayFrom(s, 0.7f);
    } else if (!s.nearest && roams) {
        intent.stick = Roam(me);
    }
    StandIfCornered(s, now);
    if (s.target) Engage(me, *s.target, intent);
    intent.stick = AroundObstacles(me, intent.stick, now);
    intent.spell = ChooseSpell(view, s, now);
    if (leaveWhenAloneFor > 0.0f && !s.nearest && now - lastSeenAt_ >= static_cast<double>(leaveWhenAloneFor))
        intent.leave = true;
    return intent;
}

// Kept running from, or away from, the one fighter near it for kRunAtMost:
// neither heals, so waiting changes nothing; it turns and fights that one
// until it falls, goes, or a second one comes.
void Tactics::StandIfCornered(Situation& s, double now) {
    // Not fighting the one near it, whether running, keeping away or waiting at the edge of its reach.
    const float near = kHuntRange + 1.0f;
    const bool avoiding = !s.target && s.nearest && s.nearest->distance < near;
    const bool alone = s.Within(near) == 1;
    const SeenFighter* standing = nullptr;
    for (const SeenFighter& other : s.view->others()) {
        if (!other.down && other.body == standingAgainst_) standing = &other;
    }
    if (standing && alone && standing->distance < kChaseRange) {
        s.target = standing;
        s.fleeing = false;
        return;
    }
    standingAgainst_ = {};
    if (!avoiding || !alone) {
        runningSince_ = -1.0;
        return;
    }
    if (runningSince_ < 0.0) runningSince_ = now;
    if (now - runningSince_ < kRunAtMost) return;
    runningSince_ = -1.0;
    standingAgainst_ = s.nearest->body;
    s.target = s.nearest;
    s.fleeing = false;
}

void Tactics::Engage(const SeenFighter& me, const SeenFighter& target, Intent& intent) const {
    const Vector2 to = Towards(me.position, target.position);
    if (target.distance > kReach) {
        intent.stick = to;
        // A swing that starts a step away lands as it arrives.
        intent.strike = target.distance < kReach + 0.3f && me.Faces(target.position, kFacing);
        return;
    }
    intent.stick = me.Faces(target.position, kFacing) ? Vector2{} : to * kTurnInPlace;
    intent.strike = true;
}

// Away from whoever is near, weighted by closeness, and back toward the
// middle once near a wall, where a runner would be cornered.
Vector2 Tactics::AwayFrom(const Situation& s, float pull) const {
    Vector2 away;
    for (const SeenFighter& other : s.view->others()) {
        if (other.down || other.distance > kHuntRange) continue;
        const float d = std::max(other.distance, 0.5f);
        away += Towards(other.position, s.me->position) / (d * d);
    }
    const Vector2 here = Flat(s.me->position);
    const float fromCentre = here.Magnitude();
    if (fromCentre > kArenaRadius) {
        away = away.SqrMagnitude() > 1e-8f ? away.Normalized() : away;
        away += here.Normalized() * -((fromCentre - kArenaRadius) / 4.0f);
    }
    return away.SqrMagnitude() > 1e-8f ? away.Normalized() * pull : Vector2{};
}

Vector2 Tactics::Roam(const SeenFighter& me) {
    const float angle = static_cast<float>(waypoint_) * (360.0f / kWaypoints) * Mathf::Deg2Rad;
    const Vector3 point{std::sin(angle) * kWaypointRadius, 0.0f, std::cos(angle) * kWaypointRadius};
    if (Flat(point - me.position).Magnitude() < 3.0f) waypoint_ = (waypoint_ + 1) % kWaypoints;
    return Towards(me.position, point) * 0.8f;
}

Vector2 Tactics::AroundObstacles(const SeenFighter& me, Vector2 stick, double now) {
    const bool walking = stick.Magnitude() > 0.5f;
    if (hasLastPosition_ && walking && Flat(me.position - lastPosition_).Magnitude() < kHeldMove) {
        if (++heldLooks_ >= kHeldLooks && now >= asideUntil_) {
            asideUntil_ = now + kAsideSeconds;
            asideSign_ = -asideSign_;
            heldLooks_ = 0;
        }
    } else {
        heldLooks_ = 0;
    }
    lastPosition_ = me.position;
    hasLastPosition_ = true;
    if (walking && now < asideUntil_) return Rotate(stick, kAsideDegrees * asideSign_);
    return stick;
}

int Tactics::ChooseSpell(const BattleView& view, const Situation& s, double now) {
    for (std::size_t k = 0; k < view.spells().size(); ++k) {
        const SeenSpell& spell = view.spells()[k];
        if (!spell.shown || spell.cooling || !spell.type || now - pressedAt_[k] < kPressGap) continue;
        if (!SpellFits(*spell.type, s)) continue;
        pressedAt_[k] = now;
        return static_cast<int>(k);
    }
    return -1;
}

bool Tactics::SpellFits(Spells::SpellType type, const Situation& s) const {
    const float d = s.targetDistance();
    switch (type) {
        case Spells::treatment:
            return s.health < 0.5f;
        case Spells::shield:
            return s.health < 0.85f && s.Within(2.5f) > 0;
        case Spells::invulnerability:
            return s.health < 0.35f && s.Within(3.0f) > 0;
        case Spells::berserk:
            return d < 1.6f;
        case Spells::acceleration:
            return s.fleeing || (s.target && d > 5.0f);
        case Spells::jerk:
            return s.fleeing && s.hunter && s.hunter->distance < 3.0f;
        case Spells::circularKick:
        case Spells::vampireBlow:
        case Spells::deathBlow:
            return !s.fleeing && s.Within(2.6f) > 0;
        case Spells::frostExplosion:
        case Spells::iceStorm:
            return s.Within(3.0f) > 0;
        case Spells::poisonAura:
            return !s.fleeing && s.Within(2.5f) > 0;
        case Spells::fieryLunge:
        case Spells::deafeningWave:
            return !s.fleeing && d > 2.0f && d < 7.0f && s.FacesTarget(kAim);
        case Spells::stunShot:
        case Spells::iceBall:
        case Spells::bloodySphere:
        case Spells::powerWave:
            return d > 1.5f && d < 10.0f && s.FacesTarget(kAim);
    }
    return false;
}

}  // namespace qm
