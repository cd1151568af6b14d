#pragma once

#include "spells/DashSpell.h"

namespace qm {

/// The plain dash: the player's fighter is hurled forward and strikes nobody.
class Jerk : public DashSpell {
public:
    Jerk();

    void OnTick() override { DurationSpellStep(); }
};

}  // namespace qm
