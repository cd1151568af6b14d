// The fighter's clips, posed in Euler degrees per joint (x pitch: negative
// swings a hanging limb forward; z roll: positive lifts the right arm out).
// Timings follow the controller's states: the attack's blade sweeps through
// the front at 45 % of its clip, where the state's "StartAttack" event lands.

#include <cmath>
#include <functional>

#include "Body.h"
#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

// Poses are sampled at this rate and blended linearly in between, so faster motion than this can
// follow loses its shape.
constexpr float kKeysPerSecond = 30.0f;

// Angles are relative to the parent joint and start at zero, the rest pose. A clip that begins
// with a plain Pose therefore sets just the joints it moves.
struct Pose {
    std::array<Vector3, kJointCount> angles{};
    Vector3 hips;  ///< offset of the hips from their rest place
};

// Returns a reference into `p`, so callers can replace a joint's angles or adjust a single
// component, as Idle does with `.x +=`.
Vector3& A(Pose& p, Joint j) { return p.angles[static_cast<std::size_t>(j)]; }

// The stance between actions: weapon up before the chest, knees soft.
Pose Guard() {
    // Most actions use this pose as their first and last key, which lets them follow one another
    // without a jump. It is returned by value, so each clip can alter its own copy.
    Pose p;
    // The weapon hand out to the right, so the blade stands clear of the body.
    A(p, UpperArmR) = {-28.0f, 0.0f, 24.0f};
    A(p, ForearmR) = {-62.0f, 0.0f, -10.0f};
    A(p, UpperArmL) = {-15.0f, 0.0f, -10.0f};
    A(p, ForearmL) = {-55.0f, 0.0f, 0.0f};
    A(p, ThighL) = {-8.0f, 0.0f, -3.0f};
    A(p, ShinL) = {12.0f, 0.0f, 0.0f};
    A(p, ThighR) = {5.0f, 0.0f, 3.0f};
    A(p, ShinR) = {10.0f, 0.0f, 0.0f};
    A(p, Spine) = {4.0f, 0.0f, 0.0f};
    p.hips = {0.0f, -0.02f, 0.0f};
    return p;
}

// Blends the Euler angles number by number, not along the shortest turn: an arm going from -160 to
// -40 passes through -100, in front of the body. `t` is not clamped here; Through supplies it
// within 0 to 1.
Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose p;
    for (std::size_t j = 0; j < p.angles.size(); ++j)
        p.angles[j] = Vector3::LerpUnclamped(a.angles[j], b.angles[j], t);
    p.hips = Vector3::LerpUnclamped(a.hips, b.hips, t);
    return p;
}

// Keys must be listed in rising order of `at`, and Through needs at least one.
struct Key {
    float at;  ///< normalised clip time
    Pose pose;
};

// Eases from key to key: each move starts and ends at rest.
Pose Through(const std::vector<Key>& keys, float u) {
    // Outside the range of the keys the nearest end pose holds.
    if (u <= keys.front().at) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (u <= keys[i].at) {
            const float t = (u - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
            // The smoothstep has zero slope at both ends: a quarter of the way in time is about
            // 0.16 of the way in pose, and half is exactly half. Two neighbouring keys with the
            // same pose make a hold.
            return Mix(keys[i - 1].pose, keys[i].pose, t * t * (3.0f - 2.0f * t));
        }
    }
    return keys.back().pose;
}

ClipKeys Sample(std::string name, float seconds, const std::function<Pose(float)>& pose) {
    ClipKeys clip;
    clip.name = std::move(name);
    // One more key than there are intervals, so both ends are sampled: 0.8 seconds gives 24
    // intervals and 25 keys. Rounding absorbs float error in the product, and the minimum of 2
    // keeps the division by count - 1 valid.
    const int count = std::max(2, static_cast<int>(std::lround(seconds * kKeysPerSecond)) + 1);
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        const Pose p = pose(u);
        clip.times.push_back(seconds * u);
        std::array<Quaternion, kJointCount> rotations;
        for (std::size_t j = 0; j < rotations.size(); ++j) rotations[j] = Quaternion::Euler(p.angles[j]);
        clip.rotations.push_back(rotations);
        // The exported track replaces the hips' translation rather than adding to it, so the rest
        // place has to be included.
        clip.hips.push_back(JointAt(Hips) + p.hips);
    }
    return clip;
}

// Over whole cycles the value is zero at both ends, so a clip driven by it loops without a seam.
float Wave(float u, float cycles = 1.0f) { return std::sin(2.0f * Mathf::PI * cycles * u); }

Pose Idle(float u) {
    Pose p = Guard();
    A(p, Chest).x += 2.5f * Wave(u);
    // The head turns against the chest, so the face stays nearly level while the torso breathes.
    A(p, Head).x -= 2.0f * Wave(u);
    A(p, UpperArmL).z -= 2.0f * Wave(u);
    // The dip is zero at both ends and 0.02 at mid-clip, and it only lowers the hips, never
    // raising them above the guard.
    p.hips.y -= 0.01f * (1.0f - std::cos(2.0f * Mathf::PI * u));
    return p;
}

Pose Run(float u) {
    const float phi = 2.0f * Mathf::PI * u;
    const float s = std::sin(phi), c = std::cos(phi);
    Pose p = Guard();
    A(p, Spine) = {14.0f, 0.0f, 0.0f};
    A(p, Chest) = {0.0f, 9.0f * s, 0.0f};
    // The legs are half a cycle apart. At u = 0.25 the left thigh is 40 degrees forward and the
    // right 40 degrees back.
    A(p, ThighL) = {-40.0f * s, 0.0f, -2.0f};
    A(p, ThighR) = {40.0f * s, 0.0f, 2.0f};
    // The knee bends only while its thigh swings forward: the left one reaches 72 degrees at u = 0
    // and stays at 12 through the backward, supporting half.
    A(p, ShinL) = {12.0f + 60.0f * std::max(0.0f, c), 0.0f, 0.0f};
    A(p, ShinR) = {12.0f + 60.0f * std::max(0.0f, -c), 0.0f, 0.0f};
    A(p, FootL) = {-10.0f * s, 0.0f, 0.0f};
    A(p, FootR) = {10.0f * s, 0.0f, 0.0f};
    A(p, UpperArmL) = {-10.0f + 35.0f * s, 0.0f, -10.0f};
    A(p, ForearmL) = {-65.0f, 0.0f, 0.0f};
    // Added to the guard instead of replacing it, and with a smaller swing than the left arm, so
    // the weapon stays raised.
    A(p, UpperArmR).x -= 18.0f * s;
    // The absolute value gives two bobs per cycle: highest, at -0.005, as the legs pass each other
    // and lowest, at -0.045, when they are spread.
    p.hips = {0.0f, -0.045f + 0.04f * std::fabs(c), 0.0f};
    return p;
}

Pose Attack(float u) {
    const Pose guard = Guard();
    Pose wind = guard;  // blade back over the right shoulder
    A(wind, UpperArmR) = {-160.0f, 0.0f, 25.0f};
    A(wind, ForearmR) = {-30.0f, 0.0f, 0.0f};
    A(wind, Chest) = {-5.0f, 25.0f, 0.0f};
    A(wind, Spine) = {0.0f, 10.0f, 0.0f};
    A(wind, UpperArmL) = {-40.0f, 0.0f, -20.0f};
    Pose strike = guard;  // where the stroke passes the chest, moving down and across
    A(strike, UpperArmR) = {-80.0f, -25.0f, 0.0f};
    A(strike, ForearmR) = {-10.0f, 0.0f, 0.0f};
    A(strike, HandR) = {80.0f, 0.0f, 0.0f};
    A(strike, Chest) = {5.0f, -20.0f, 0.0f};
    A(strike, Spine) = {15.0f, -8.0f, 0.0f};
    A(strike, ThighL) = {-28.0f, 0.0f, -3.0f};
    A(strike, ShinL) = {22.0f, 0.0f, 0.0f};
    A(strike, UpperArmL) = {10.0f, 0.0f, -25.0f};
    strike.hips = {0.0f, -0.06f, 0.04f};
    // Copied from `strike`, so its spine, left arm, left leg and lowered hips carry over; a change
    // to those there changes the end of the stroke too. At u = 0.45, halfway between `wind` and
    // `follow`, the upper arm is at (-100, -15, 7.5).
    Pose follow = strike;  // through and down to the left
    A(follow, UpperArmR) = {-40.0f, -30.0f, -10.0f};
    A(follow, ForearmR) = {-20.0f, 0.0f, 0.0f};
    A(follow, HandR) = {100.0f, 0.0f, 0.0f};
    A(follow, Chest) = {8.0f, -28.0f, 0.0f};
    // One stroke from the wind-up to the follow-through, fastest at its middle.
    return Through({{0.0f, guard}, {0.3f, wind}, {0.6f, follow}, {1.0f, guard}}, u);
}

Pose Cast(float u) {
    const Pose guard = Guard();
    Pose raise = guard;
    // Both arms share a pitch, and the roll changes sign by side to mirror them.
    for (Joint j : {UpperArmL, UpperArmR}) A(raise, j) = {-160.0f, 0.0f, j == UpperArmL ? -15.0f : 15.0f};
    for (Joint j : {ForearmL, ForearmR}) A(raise, j) = {-10.0f, 0.0f, 0.0f};
    A(raise, Head) = {-15.0f, 0.0f, 0.0f};
    A(raise, Chest) = {-8.0f, 0.0f, 0.0f};
    Pose thrust = guard;
    for (Joint j : {UpperArmL, UpperArmR}) A(thrust, j) = {-85.0f, 0.0f, j == UpperArmL ? -5.0f : 5.0f};
    for (Joint j : {ForearmL, ForearmR}) A(thrust, j) = {0.0f, 0.0f, 0.0f};
    for (Joint j : {HandL, HandR}) A(thrust, j) = {-30.0f, 0.0f, 0.0f};
    A(thrust, Chest) = {10.0f, 0.0f, 0.0f};
    A(thrust, ThighL) = {-25.0f, 0.0f, -3.0f};
    // The thrust is keyed twice, so the arms stay out from 0.55 to 0.75 before returning.
    return Through({{0.0f, guard}, {0.35f, raise}, {0.55f, thrust}, {0.75f, thrust}, {1.0f, guard}}, u);
}

Pose Boost(float u) {
    const Pose guard = Guard();
    Pose crouch = guard;
    crouch.hips = {0.0f, -0.1f, 0.0f};
    for (Joint j : {ThighL, ThighR}) A(crouch, j) = {-30.0f, 0.0f, 0.0f};
    for (Joint j : {ShinL, ShinR}) A(crouch, j) = {50.0f, 0.0f, 0.0f};
    A(crouch, UpperArmL) = {10.0f, 0.0f, -30.0f};
    A(crouch, UpperArmR) = {10.0f, 0.0f, 30.0f};
    A(crouch, Chest) = {18.0f, 0.0f, 0.0f};
    // Starts again from the guard, not from the crouch, so the legs straighten as the arms fly
    // out.
    Pose erupt = guard;
    erupt.hips = {0.0f, 0.03f, 0.0f};
    A(erupt, UpperArmL) = {0.0f, 0.0f, -65.0f};
    A(erupt, UpperArmR) = {0.0f, 0.0f, 65.0f};
    for (Joint j : {ForearmL, ForearmR}) A(erupt, j) = {-40.0f, 0.0f, 0.0f};
    A(erupt, Chest) = {-15.0f, 0.0f, 0.0f};
    A(erupt, Head) = {-20.0f, 0.0f, 0.0f};
    return Through({{0.0f, guard}, {0.3f, crouch}, {0.55f, erupt}, {0.75f, erupt}, {1.0f, guard}}, u);
}

Pose Spin(float u) {
    const Pose guard = Guard();
    Pose wide = guard;
    A(wide, UpperArmR) = {0.0f, 0.0f, 85.0f};
    A(wide, ForearmR) = {0.0f, 0.0f, 0.0f};
    A(wide, UpperArmL) = {0.0f, 0.0f, -70.0f};
    A(wide, ForearmL) = {-20.0f, 0.0f, 0.0f};
    wide.hips = {0.0f, -0.06f, 0.0f};
    Pose p = Through({{0.0f, guard}, {0.12f, wide}, {0.82f, wide}, {1.0f, guard}}, u);
    // The turn runs from u = 0.1 to 0.82, about as long as the arms are spread, and is clamped
    // outside that.
    const float turn = Mathf::Clamp01((u - 0.1f) / 0.72f);
    // Set after Through, because a keyed turn would unwind on the way back to the guard. The eased
    // turn is 180 degrees at u = 0.46 and ends at 360, which faces the same way as 0. At 27
    // intervals the largest step is about 28 degrees, small enough for blending between keys to go
    // the right way round.
    A(p, Hips).y = 360.0f * turn * turn * (3.0f - 2.0f * turn);
    return p;
}

Pose Slam(float u) {
    const Pose guard = Guard();
    Pose rise = guard;
    rise.hips = {0.0f, 0.12f, 0.0f};
    for (Joint j : {UpperArmL, UpperArmR}) A(rise, j) = {-170.0f, 0.0f, j == UpperArmL ? -10.0f : 10.0f};
    for (Joint j : {ForearmL, ForearmR}) A(rise, j) = {-10.0f, 0.0f, 0.0f};
    A(rise, Chest) = {-10.0f, 0.0f, 0.0f};
    Pose slam = guard;
    slam.hips = {0.0f, -0.32f, 0.0f};
    A(slam, ThighL) = {-70.0f, 0.0f, -10.0f};
    A(slam, ThighR) = {-70.0f, 0.0f, 10.0f};
    for (Joint j : {ShinL, ShinR}) A(slam, j) = {100.0f, 0.0f, 0.0f};
    // Cancels the leg's pitch, -70 + 100 - 30 = 0, so the soles stay level in the deep crouch.
    for (Joint j : {FootL, FootR}) A(slam, j) = {-30.0f, 0.0f, 0.0f};
    for (Joint j : {UpperArmL, UpperArmR}) A(slam, j) = {-60.0f, 0.0f, j == UpperArmL ? -5.0f : 5.0f};
    for (Joint j : {ForearmL, ForearmR}) A(slam, j) = {-20.0f, 0.0f, 0.0f};
    A(slam, Spine) = {35.0f, 0.0f, 0.0f};
    A(slam, Chest) = {15.0f, 0.0f, 0.0f};
    return Through({{0.0f, guard}, {0.3f, rise}, {0.48f, slam}, {0.75f, slam}, {1.0f, guard}}, u);
}

Pose Throw(float u) {
    const Pose guard = Guard();
    Pose back = guard;
    // The left arm does the throwing while the right keeps the guard, and the chest turns from -30
    // to 25 degrees to carry it through.
    A(back, UpperArmL) = {35.0f, 0.0f, -30.0f};
    A(back, ForearmL) = {-90.0f, 0.0f, 0.0f};
    A(back, Chest) = {0.0f, -30.0f, 0.0f};
    Pose out = guard;
    A(out, UpperArmL) = {-100.0f, 0.0f, -5.0f};
    A(out, ForearmL) = {-5.0f, 0.0f, 0.0f};
    A(out, Chest) = {5.0f, 25.0f, 0.0f};
    A(out, ThighL) = {-25.0f, 0.0f, -3.0f};
    A(out, ShinL) = {20.0f, 0.0f, 0.0f};
    return Through({{0.0f, guard}, {0.3f, back}, {0.5f, out}, {0.7f, out}, {1.0f, guard}}, u);
}

Pose Stunned(float u) {
    const float s = Wave(u);
    Pose p;
    A(p, Hips) = {0.0f, 6.0f * s, 4.0f * s};
    A(p, Spine) = {18.0f, 0.0f, 0.0f};
    A(p, Chest) = {8.0f, 0.0f, -3.0f * s};
    // A quarter cycle ahead of the hips, so the head lolls out of step with the sway: its roll is
    // at 15 degrees when the hips are centred.
    A(p, Head) = {22.0f, 0.0f, 15.0f * Wave(u + 0.25f)};
    A(p, UpperArmL) = {5.0f, 0.0f, -8.0f};
    A(p, UpperArmR) = {5.0f, 0.0f, 8.0f};
    for (Joint j : {ForearmL, ForearmR}) A(p, j) = {-12.0f, 0.0f, 0.0f};
    for (Joint j : {ThighL, ThighR}) A(p, j) = {-10.0f, 0.0f, 0.0f};
    for (Joint j : {ShinL, ShinR}) A(p, j) = {18.0f, 0.0f, 0.0f};
    p.hips = {0.03f * s, -0.05f, 0.0f};
    return p;
}

// Flat on the back, arms out: where the dead clip ends and the revival starts.
Pose Fallen() {
    Pose p;
    // Pitching the root joint lays the whole body down; the other angles stay relative to it.
    A(p, Hips) = {-88.0f, 0.0f, 0.0f};
    p.hips = {0.0f, -0.82f, -0.25f};
    A(p, ThighL) = {0.0f, 0.0f, -10.0f};
    A(p, ThighR) = {0.0f, 0.0f, 10.0f};
    for (Joint j : {ShinL, ShinR}) A(p, j) = {5.0f, 0.0f, 0.0f};
    for (Joint j : {FootL, FootR}) A(p, j) = {-30.0f, 0.0f, 0.0f};
    A(p, UpperArmL) = {-20.0f, 0.0f, -70.0f};
    A(p, UpperArmR) = {-20.0f, 0.0f, 70.0f};
    for (Joint j : {ForearmL, ForearmR}) A(p, j) = {-20.0f, 0.0f, 0.0f};
    A(p, Head) = {-10.0f, 25.0f, 0.0f};
    return p;
}

Pose Dead(float u) {
    const Pose guard = Guard();
    Pose recoil = guard;
    A(recoil, Chest) = {-20.0f, 0.0f, 0.0f};
    A(recoil, Head) = {-25.0f, 0.0f, 0.0f};
    A(recoil, UpperArmL) = {-30.0f, 0.0f, -40.0f};
    A(recoil, UpperArmR) = {-30.0f, 0.0f, 40.0f};
    const Pose down = Fallen();
    Pose bounce = down;
    // A rebound of 0.03 after the impact at 0.42. From 0.6 on the body lies still, since the last
    // two keys are the same.
    bounce.hips.y += 0.03f;
    return Through(
        {{0.0f, guard}, {0.12f, recoil}, {0.42f, down}, {0.5f, bounce}, {0.6f, down}, {1.0f, down}}, u);
}

Pose Revival(float u) {
    Pose sit;
    A(sit, Hips) = {-30.0f, 0.0f, 0.0f};
    sit.hips = {0.0f, -0.78f, -0.15f};
    for (Joint j : {ThighL, ThighR}) A(sit, j) = {-60.0f, 0.0f, 0.0f};
    for (Joint j : {ShinL, ShinR}) A(sit, j) = {60.0f, 0.0f, 0.0f};
    for (Joint j : {UpperArmL, UpperArmR}) A(sit, j) = {20.0f, 0.0f, 0.0f};
    // Built from the rest pose, like `sit`, so forearms and feet are straight until the move to
    // the guard. The left knee is up with the foot in front, while the right shin lies back.
    Pose kneel;
    A(kneel, Hips) = {10.0f, 0.0f, 0.0f};
    kneel.hips = {0.0f, -0.45f, 0.0f};
    A(kneel, ThighL) = {-95.0f, 0.0f, 0.0f};
    A(kneel, ShinL) = {95.0f, 0.0f, 0.0f};
    A(kneel, ThighR) = {-10.0f, 0.0f, 0.0f};
    A(kneel, ShinR) = {100.0f, 0.0f, 0.0f};
    A(kneel, Spine) = {20.0f, 0.0f, 0.0f};
    for (Joint j : {UpperArmL, UpperArmR}) A(kneel, j) = {-30.0f, 0.0f, 0.0f};
    return Through({{0.0f, Fallen()}, {0.35f, sit}, {0.65f, kneel}, {1.0f, Guard()}}, u);
}

// One held lunge in which only the thighs flutter, by 8 degrees. It neither starts nor ends in the
// guard, and its first and last poses match.
Pose Dash(float u) {
    const float s = Wave(u);
    Pose p;
    A(p, Spine) = {35.0f, 0.0f, 0.0f};
    A(p, Chest) = {10.0f, 0.0f, 0.0f};
    A(p, Head) = {-25.0f, 0.0f, 0.0f};
    A(p, UpperArmL) = {55.0f, 0.0f, -15.0f};
    A(p, UpperArmR) = {55.0f, 0.0f, 15.0f};
    for (Joint j : {ForearmL, ForearmR}) A(p, j) = {-20.0f, 0.0f, 0.0f};
    A(p, HandR) = {60.0f, 0.0f, 0.0f};
    A(p, ThighL) = {-55.0f + 8.0f * s, 0.0f, 0.0f};
    A(p, ShinL) = {50.0f, 0.0f, 0.0f};
    A(p, ThighR) = {35.0f - 8.0f * s, 0.0f, 0.0f};
    A(p, ShinR) = {40.0f, 0.0f, 0.0f};
    p.hips = {0.0f, -0.12f, 0.0f};
    return p;
}

}  // namespace

// Durations are in seconds; the poses themselves work in normalised time, so changing a length
// here stretches all of a clip's keys with it.
std::vector<ClipKeys> MakeClips() {
    return {Sample("Idle", 2.0f, Idle), Sample("Run", 0.7f, Run),         Sample("Attack", 0.8f, Attack),
            Sample("Cast", 0.9f, Cast), Sample("Boost", 0.8f, Boost),     Sample("Spin", 0.9f, Spin),
            Sample("Slam", 1.0f, Slam), Sample("Throw", 0.7f, Throw),     Sample("Stunned", 1.2f, Stunned),
            Sample("Dead", 1.4f, Dead), Sample("Revival", 1.0f, Revival), Sample("Dash", 0.4f, Dash)};
}

}  // namespace qm::tools
