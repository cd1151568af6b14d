#include "framework/UpdateManager.h"

#include "framework/MonoCached.h"

namespace qm {

void UpdateManager::TickAll() {
    for (std::size_t i = 0; i < MonoCached::allTicks.size(); ++i) MonoCached::allTicks[i]->Tick();
}

}  // namespace qm
