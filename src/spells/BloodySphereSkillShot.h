#pragma once

#include "spells/SkillShot.h"

namespace qm {

/// The bloody sphere's projectile: every fighter it passes through is struck with its
/// bleeding blow; the sphere flies on.
class BloodySphereSkillShot : public SkillShot {
protected:
    void StrikeFighter(CharacterStats& fighter) override;
};

}  // namespace qm
