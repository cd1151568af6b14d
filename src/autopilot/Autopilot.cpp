#include "autopilot/Autopilot.h"

#include <cmath>

#include "battle/BattleSceneManager.h"
#include "battle/EnemyAI.h"
#include "combat/CharacterStats.h"
#include "combat/RevivalOffer.h"
#include "levelup/LvlUpUpgradManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace qm {
namespace {

// A nudge of the stick that turns the fighter (turning is all but instant)
// without walking it into the one it faces.
constexpr float kNudge = 0.5f;
// Facing farther off an opponent in reach than this, degrees, it turns first.
constexpr float kFacingDegrees = 15.0f;
// Away from a bot it also drifts toward the middle, this share of the way
// per unit it stands off it, so it is not pinned against a wall.
constexpr float kCentrePull = 0.05f;

// The raw stick value that the input's dead zone turns into `wanted`.
float RawStick(float wanted) {
    if (wanted == 0.0f) return 0.0f;
    const float raw = Input::kStickDeadZone + std::fabs(wanted) * (1.0f - Input::kStickDeadZone);
    return wanted < 0.0f ? -raw : raw;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void Autopilot::OnClone(const CloneMap& map) {
    map.Remap(player);
    map.Remap(battle);
    map.Remap(choices);
}

void Autopilot::OnDisable() { Feed(Vector3::zero()); }

void Autopilot::Update() {
    CharacterStats* me = player.Get();
    const BattleSceneManager* fight = battle.Get();
    if (!me || !fight || !fight->isRound) {
        // Nothing to play (any more): let go of the stick.
        if (stick_ != Vector3::zero()) Feed(Vector3::zero());
        return;
    }
    if (me->isDead) {
        LieDead();
        return;
    }
    nextRevivalPress_ = 0.0f;
    if (const LvlUpUpgradManager* picker = choices.Get(); picker && picker->offerOpen()) {
        Tap(spellKeys[0]);  // the first of the three, as the balance measure does
        return;
    }
    Decide(*me, Look(*me));
}

Autopilot::Sight Autopilot::Look(const CharacterStats& me) const {
    Sight sight;
    sight.nearestDistance = 1e9f;
    float hunterDistance = 1e9f;
    float woundedDistance = 1e9f;
    const Vector3 here = me.transform().position();
    for (const Ref<CharacterStats>& entry : battle->CharacterList) {
        CharacterStats* other = entry.Get();
        if (!other || other == &me || other->isDead) continue;
        const float d = Vector3::Distance(Flat(other->transform().position()), Flat(here));
        if (d < sight.nearestDistance) sight.nearestDistance = d, sight.nearest = other;
        if (other->currentHp < woundedHealth * other->maxHp && d < woundedRange && d < woundedDistance) {
            woundedDistance = d, sight.wounded = other;
        }
        const EnemyAI* ai = other->GetComponent<EnemyAI>();
        if (ai && ai->targetСharacterStats.Get() == &me && d < hunterRange && d < hunterDistance) {
            hunterDistance = d, sight.hunter = other;
        }
    }
    return sight;
}

void Autopilot::Decide(CharacterStats& me, const Sight& sight) {
    if (sight.nearest && sight.nearestDistance < spellRange) {
        for (KeyCode key : spellKeys) Tap(key);
    }
    const Vector3 here = Flat(me.transform().position());
    const Vector3 toCentre = here * -kCentrePull;
    const CharacterStats* hunter = sight.hunter;
    if (hunter && (me.currentHp > braveHealth * me.maxHp || hunter->currentHp < me.currentHp)) {
        Fight(me, *hunter);
    } else if (hunter) {
        Walk(here - Flat(hunter->transform().position()) + toCentre, 1.0f);
    } else if (sight.wounded) {
        Fight(me, *sight.wounded);
    } else if (sight.nearest && sight.nearestDistance < shyRange) {
        Walk(here - Flat(sight.nearest->transform().position()) + toCentre, 1.0f);
    } else {
        Feed(Vector3::zero());
    }
}

void Autopilot::Fight(const CharacterStats& me, const CharacterStats& goal) {
    const Vector3 to = Flat(goal.transform().position() - me.transform().position());
    if (to.Magnitude() > reach) {
        Walk(to, 1.0f);
        return;
    }
    if (Vector3::Angle(Flat(me.transform().forward()), to) > kFacingDegrees) {
        Walk(to, kNudge);
    } else {
        Feed(Vector3::zero());
    }
    Tap(attackKey);
    ++swings_;
}

void Autopilot::LieDead() {
    Feed(Vector3::zero());
    // A revival still on offer keeps the battle running (its end would have
    // stopped it); the offer is taken at once and again while the video
    // does not come or is not watched to the end.
    nextRevivalPress_ -= Time::deltaTime();
    if (nextRevivalPress_ > 0.0f) return;
    nextRevivalPress_ = revivalRetrySeconds;
    if (RevivalOffer* offer = RevivalOffer::instance()) {
        offer->PlayerResurrection();
        ++revivalPresses_;
    }
}

void Autopilot::Walk(Vector3 way, float strength) {
    way = Flat(way);
    if (way.SqrMagnitude() < 1e-6f) {
        Feed(Vector3::zero());
        return;
    }
    Feed(way.Normalized() * strength);
}

void Autopilot::Feed(Vector3 deflection) {
    stick_ = deflection;
    Input::InjectControllerAxis(ControllerAxis::LeftX, RawStick(deflection.x));
    Input::InjectControllerAxis(ControllerAxis::LeftY, RawStick(deflection.z));
}

void Autopilot::Tap(KeyCode key) {
    // Down and up for the same frame: the game sees a press that frame.
    Input::InjectKey(key, true);
    Input::InjectKey(key, false);
}

}  // namespace qm
