#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

/// How a shown video ended, as the service reports it. Only Finished earns a reward.
enum class ShowResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };

/// "Failed", "Skipped" or "Finished".
std::string_view ShowResultName(ShowResult result);

/// An advertising service: the six operations the game asks of one. A
/// service implements this on a component of its own, so the game reaches it
/// through a handle and a service that is gone reads as absent.
///
/// Placements are named in the service's configuration; the game uses an
/// interstitial (the default placement) and a rewarded one. A result
/// callback is called exactly once, later, on the main thread: it changes
/// scene objects.
class AdvertisingService {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~AdvertisingService();

    /// True when ads can run on this device.
    virtual bool IsSupported() const = 0;
    /// Prepares ads in the background for the game `gameId` (a digit string);
    /// nothing is awaited. `testMode` asks for test ads.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// True when the default placement, an interstitial, can be shown now.
    virtual bool IsReady() const = 0;
    /// True when `placementId` can be shown now.
    virtual bool IsReady(std::string_view placementId) const = 0;
    /// Shows `placementId` over the game; nothing is reported back.
    virtual void Show(std::string_view placementId) = 0;
    /// Shows `placementId` and later reports how it ended to `onResult`.
    virtual void Show(std::string_view placementId, ResultCallback onResult) = 0;
};

}  // namespace qm
