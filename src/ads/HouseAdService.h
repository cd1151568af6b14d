#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads/AdvertisingService.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace qm {

class HouseAdCard;
struct HouseAdTexts;

/// The game's own advertising service: instead of videos from a network it
/// shows a short card about the game, drawn by the game over everything
/// (HouseAdCard). It knows two placements, the interstitial "video" (the
/// default) and the rewarded "rewardedVideo". Once initialised, both are
/// ready after `readyAfterSeconds` of game time; no ad is ready while one is
/// on screen, and the next is ready as soon as it closes (nothing needs
/// loading). A rewarded card reports Finished when its countdown runs out and
/// Skipped when the player closes it early; a show it cannot serve (not
/// ready, an unknown placement) reports Failed in the next frame. Every
/// result is reported on the main thread, never inside the show call.
///
/// The card's texts are taken, when it is shown, from the loaded scene's
/// Localization (group "Ads"); without one the card shows only its pictures
/// and numbers.
class HouseAdService : public Component, public AdvertisingService {
public:
    static constexpr std::string_view kInterstitialPlacement = "video";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    /// False makes the service report the device unsupported (`--ads off`).
    bool supported = true;
    /// From initialisation until the first ad is ready, seconds of game time.
    float readyAfterSeconds = 3.0f;
    /// How long each kind of card runs, seconds.
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 6.0f;

    bool IsSupported() const override { return supported; }
    /// Starts the wait for the first ad. Unsupported, or a second time, it does nothing.
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override { return IsReady(kInterstitialPlacement); }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;

    bool initialized() const { return initialized_; }
    /// A card is on screen.
    bool showing() const { return showing_; }
    /// A card is on screen or closed during this frame: the keys of this
    /// frame (Escape closes a card) were the card's, not the game's below.
    bool coveredScreenThisFrame() const;
    /// The overlay, once the first ad has been shown; nullptr before.
    HouseAdCard* card() const;

    /// The card's report that it has closed, after its countdown or early.
    void OnCardClosed(bool watchedToEnd);

private:
    void Begin(std::string_view placementId, ResultCallback onResult);
    Coroutine ReportNextFrame(ResultCallback onResult, ShowResult result);
    static HouseAdTexts TextsForCard();

    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    double readyAt_ = 0.0;  ///< game time, seconds
    bool showing_ = false;
    bool rewarded_ = false;
    std::int64_t closedInFrame_ = -1;
    ResultCallback onResult_;
    Ref<HouseAdCard> card_;
};

}  // namespace qm
