#include "framework/UpdateManager.h"

#include "framework/MonoCached.h"

namespace qm {

namespace {
// Entries fetched this far ahead of the walk: a crowded battle ticks some
// three thousand components that lie all over memory, and each call would
// otherwise wait for its object.
constexpr std::size_t kTickAhead = 4;
}  // namespace

void UpdateManager::TickAll() {
    // The list is read afresh at every step: a tick may add or remove entries.
    for (std::size_t i = 0; i < MonoCached::allTicks.size(); ++i) {
        if (i + kTickAhead < MonoCached::allTicks.size())
            __builtin_prefetch(MonoCached::allTicks[i + kTickAhead]);
        MonoCached::allTicks[i]->Tick();
    }
}

}  // namespace qm
