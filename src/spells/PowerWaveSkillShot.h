#pragma once

#include "spells/SkillShot.h"

namespace qm {

/// The power wave's projectile: every fighter it passes through is struck; the
/// wave flies on.
class PowerWaveSkillShot : public SkillShot {
protected:
    void StrikeFighter(CharacterStats& fighter) override;
};

}  // namespace qm
