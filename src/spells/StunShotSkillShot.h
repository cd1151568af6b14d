#pragma once

#include "spells/SkillShot.h"

namespace qm {

/// The stun shot's projectile: the first fighter it touches is stunned, then
/// struck, and the shot ends there.
class StunShotSkillShot : public SkillShot {
protected:
    void SetEffectTime(float seconds) override { timeStun = seconds; }
    void StrikeFighter(CharacterStats& fighter) override;

private:
    float timeStun = 3.0f;  // seconds
};

}  // namespace qm
