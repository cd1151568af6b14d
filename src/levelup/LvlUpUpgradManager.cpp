#include "levelup/LvlUpUpgradManager.h"

namespace qm {

// Out of line so the class's type information lives in one library.
LvlUpUpgradManager::~LvlUpUpgradManager() = default;

}  // namespace qm
