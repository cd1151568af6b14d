/*
 * Keeps allTicks in step with enabling and disabling; erasing shifts later entries down and so
 * preserves their order.
 */
#include "framework/MonoCached.h"

#include <algorithm>

namespace qm {

std::vector<MonoCached*> MonoCached::allTicks;

void MonoCached::EngineEnabled() { allTicks.push_back(this); }

void MonoCached::EngineDisabled() {
    auto it = std::find(allTicks.begin(), allTicks.end(), this);
    if (it != allTicks.end()) allTicks.erase(it);
}

}  // namespace qm
