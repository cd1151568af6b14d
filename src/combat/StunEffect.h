#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Animator;
class CharacterStats;
class ParticleController;

/// Stuns the fighter whose object it is attached to for `time` seconds: no
/// attacks and no movement. Each stun is its own component; the first to end
/// clears the fighter's stun for all of them. Runs on the engine's own
/// per-frame step and removes itself.
class StunEffect : public Component {
public:
    void StartEffectParam(float _time);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<CharacterStats> characterStats;
    Ref<ParticleController> particleController;
    Ref<Animator> chAnimator;
    float time = 3.0f;  // seconds left
};

}  // namespace qm
