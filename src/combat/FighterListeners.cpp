#include "combat/FighterOverlay.h"
#include "combat/FighterRegistry.h"
#include "combat/LevelChoices.h"
#include "combat/RevivalOffer.h"

namespace qm {

// Out of line so each interface's type information lives in this library
// alone (the managers that implement them sit in several others).
FighterOverlay::~FighterOverlay() = default;
FighterRegistry::~FighterRegistry() = default;
LevelChoices::~LevelChoices() = default;
RevivalOffer::~RevivalOffer() = default;

}  // namespace qm
