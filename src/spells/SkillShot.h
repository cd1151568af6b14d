#pragma once

#include "combat/CharacterStats.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;

/// A flying projectile's blow and life, on the root of a projectile template
/// beside its Rigidbody and trigger volume. Once launched it is independent of
/// its caster: it holds only a handle to it, so a caster that has died or whose
/// object is gone changes nothing in flight, and the blow lands under the
/// caster's name (the kill is credited only to a caster that still exists).
///
/// It ends in a burst when its life runs out, when it meets anything on the
/// wall layer, or when its kind says so on striking a fighter. It never strikes
/// its caster. The four kinds differ only in what a fighter touched suffers.
class SkillShot : public Component {
public:
    /// Physics layer of the level's walls and obstacles: every projectile ends there.
    static constexpr int kWallLayer = 8;
    /// Seconds a projectile flies before it bursts by itself.
    static constexpr float kLiveTime = 3.0f;
    /// Seconds a burst copy stays before it is removed.
    static constexpr float kExplosionLife = 1.0f;

    Ref<GameObject> Explosion;  ///< the burst template, shown where the projectile ends

    /// The caster, the blow every fighter struck receives, and the length of
    /// the stun or freezing (seconds) for the kinds that apply one; the life
    /// starts over at 3 s.
    void SetParameters(CharacterStats* _attackChar, const CharacterStats::DamageInfo& _damageInfo,
                       float _timeFreez);

    /// Seconds left before it bursts by itself.
    float LiveTime() const { return liveTime; }
    /// The blow it carries.
    const CharacterStats::DamageInfo& Blow() const { return damageInfo; }

    /// A wall-layer object ends it; a fighter on `other`'s own object, other
    /// than the caster, suffers the kind's effect; anything else is passed.
    void OnTriggerEnter(Collider& other) override;

protected:
    void Update() override;

    /// The kind's effect length (seconds), from SetParameters.
    virtual void SetEffectTime(float seconds) { (void)seconds; }
    /// What `fighter` (never the caster) suffers on contact.
    virtual void StrikeFighter(CharacterStats& fighter) = 0;

    /// Ends the projectile: a burst copy where it is, then it is gone at once.
    void CreateExplosion();

    Ref<CharacterStats> attackChar;
    CharacterStats::DamageInfo damageInfo;

private:
    float liveTime = kLiveTime;  // seconds left
    bool ended_ = false;
};

}  // namespace qm
