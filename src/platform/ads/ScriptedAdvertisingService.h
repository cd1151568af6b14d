#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/core/Component.h"

namespace qm {

/// An advertising service that plays a script instead of the network: it is
/// supported or not, ready or not, and reports the result it is told to.
/// It records what the game asked of it. Results come on the main thread at
/// the service's next per-frame step (or when DeliverHeld is called, with
/// `holdResults`), never during the show call itself.
class ScriptedAdvertisingService : public Component, public AdvertisingService {
public:
    bool supported = true;
    /// Every placement can be shown; a service that was never initialised
    /// still answers by this, so a test can script a service that lies.
    bool ready = true;
    ShowResult result = ShowResult::Finished;
    /// Keeps results back until DeliverHeld, for results that come late.
    bool holdResults = false;

    // What the game did.
    int initializeCount = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<std::string> shown;  ///< placements, in the order shown

    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& _gameId, bool _testMode) override;
    bool IsReady() const override { return ready; }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;

    /// Results waiting to be reported.
    int pendingResults() const { return static_cast<int>(pending_.size()); }
    /// Reports every waiting result now, oldest first.
    void DeliverHeld();

protected:
    void Update() override;

private:
    struct Pending {
        ResultCallback callback;
        ShowResult result;
    };
    std::vector<Pending> pending_;
};

}  // namespace qm
