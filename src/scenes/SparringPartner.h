#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Animator;
class CharacterStats;
class NavMeshAgent;

/// The duel sandbox's opponent: walks toward the player over the navigation
/// mesh and, once within reach, stops, turns to face the player and swings
/// with a short breather between blows. A sandbox behaviour only: it picks no
/// targets, casts nothing and never flees. Dead, or facing a dead player, it
/// stands still.
class SparringPartner : public Component {
public:
    /// The fighter it fights; the object tagged "Player" when left empty
    /// (looked for at once, then twice a second while there is none).
    Ref<CharacterStats> opponent;
    float reach = 1.4f;            ///< horizontal distance it swings from, units (the swing's own radius)
    float facingDegrees = 30.0f;   ///< it swings only with the opponent this close to straight ahead
    float turnSpeed = 540.0f;      ///< degrees per second while squaring up
    float swingPause = 0.35f;      ///< seconds between the end of one swing and the next
    float repathInterval = 0.25f;  ///< seconds between new paths toward a moving opponent

protected:
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    CharacterStats* Opponent();
    void Approach(CharacterStats& target);
    void Engage(CharacterStats& me, CharacterStats& target, float distance);
    void Halt();

    static constexpr float kSearchInterval = 0.5f;  // seconds between looks for a missing player

    Ref<CharacterStats> stats_;
    Ref<NavMeshAgent> agent_;
    Ref<Animator> animator_;
    float pause_ = 0.0f;
    float repath_ = 0.0f;
    float searchWait_ = 0.0f;  // seconds until the player is looked for again
};

}  // namespace qm
