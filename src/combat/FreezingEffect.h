#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class ParticleController;

/// Slows the fighter whose object it is attached to: takes 90 % of its
/// movement speed away for `timer` seconds and then gives back exactly what
/// it took, so freezes that overlap stack (99 % for two) and unwind cleanly.
/// Runs on the engine's own per-frame step and removes itself.
class FreezingEffect : public Component {
public:
    float timer = 3.0f;  ///< seconds left; the ice storm rewrites it on a running freeze

    void SetTimer(float _timer);

protected:
    void Start() override;
    void Update() override;

private:
    void End();

    Ref<ParticleController> particleController;
    Ref<CharacterStats> _characterStats;
    float saveParam = 0.0f;  // movement speed taken away, units per second
};

}  // namespace qm
