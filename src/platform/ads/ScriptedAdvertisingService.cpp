/*
 * Logs the calls made to it and queues a result for each show that carries a callback. Update
 * hands the queue out once per step unless results are held, while DeliverHeld hands it out
 * regardless.
 */
#include "platform/ads/ScriptedAdvertisingService.h"

#include <utility>

namespace qm {

void ScriptedAdvertisingService::Initialize(const std::string& _gameId, bool _testMode) {
    ++initializeCount;
    gameId = _gameId;
    testMode = _testMode;
}

bool ScriptedAdvertisingService::IsReady(std::string_view placementId) const {
    return ready && !placementId.empty();
}

void ScriptedAdvertisingService::Show(std::string_view placementId) { shown.emplace_back(placementId); }

void ScriptedAdvertisingService::Show(std::string_view placementId, ResultCallback onResult) {
    shown.emplace_back(placementId);
    // The result is copied now, so a later change of `result` affects only shows made after it.
    pending_.push_back({std::move(onResult), result});
}

void ScriptedAdvertisingService::Update() {
    if (!holdResults) DeliverHeld();
}

void ScriptedAdvertisingService::DeliverHeld() {
    // A callback may show another video: it waits for the next delivery.
    std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (Pending& entry : due) {
        if (entry.callback) entry.callback(entry.result);
    }
}

}  // namespace qm
