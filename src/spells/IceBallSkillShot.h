#pragma once

#include "spells/SkillShot.h"

namespace qm {

/// The ice ball's projectile: every fighter it passes through is frozen, then
/// struck; the ball flies on.
class IceBallSkillShot : public SkillShot {
protected:
    void SetEffectTime(float seconds) override { timeFreez = seconds; }
    void StrikeFighter(CharacterStats& fighter) override;

private:
    float timeFreez = 3.0f;  // seconds
};

}  // namespace qm
