#pragma once

#include <functional>
#include <string_view>

#include "combat/RevivalOffer.h"
#include "framework/Singleton.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;

/// Ad breaks and rewarded videos: the one component that talks to the
/// advertising service (an AdvertisingService on the same object). It is
/// created once at start-up and lives for the whole run, so its counter and
/// revival flag carry from battle to battle and the service is initialised
/// once.
///
/// Every third battle left through the end-of-battle window shows an
/// interstitial when one is ready; a rewarded video revives the player once
/// per battle; another doubles the reward of the battle just ended. What a
/// finished rewarded video grants is bound by the scene that offers it (see
/// VideoReward): the grant is taken when the video starts and applies only
/// while its scene still exists.
class ADS : public Singleton<ADS, RevivalOffer> {
public:
    static constexpr std::string_view kInterstitialPlacement = "video";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
    /// Battles left through the end window per ad break.
    static constexpr int kFightsPerAdBreak = 3;

    /// What a finished rewarded video grants, and the scene object it belongs
    /// to: once that object is destroyed (its scene has gone) the grant is void.
    struct VideoReward {
        Ref<Object> owner;
        std::function<void()> grant;

        /// Runs the grant if it has one and its owner still exists; true if it ran.
        bool Grant() const;
    };

    /// Whether the player's next death offers a revival: spent when the player
    /// takes the offer, given back at the end of every battle.
    bool canResurrection = true;
    /// Battles left through the end window since the last ad break: 0, 1 or 2.
    int numberFightsBeforeAdvertising = 0;

    /// The revival's reward; the battle scene binds ReviveFighter(its player).
    VideoReward resurrectionReward;
    /// The doubled reward; the battle scene binds the battle manager's
    /// BustRevard followed by hiding the end window's x2 control.
    VideoReward endBattleBonusReward;

    ~ADS() override;

    bool CanResurrection() const override { return canResurrection; }

    /// A new battle's revival: offered again until it is spent.
    void RenewResurrection() override { canResurrection = true; }
    /// Counts one battle left through the end window; every third shows the
    /// interstitial "video" if the service has one ready (the count restarts
    /// either way). The caller changes scene right after: the video plays over it.
    void UpdateNumberFightsBeforeAdvertising();
    /// Shows the interstitial "video" if one is ready.
    void VideoStart();
    /// The revival offer taken: the battle's revival is spent at the press,
    /// whatever the video does, then VideoResurrection.
    void PlayerResurrection() override;
    /// Shows "rewardedVideo" for the revival if one is ready; watched to the
    /// end it grants `resurrectionReward`. Nothing happens otherwise.
    void VideoResurrection();
    /// Shows "rewardedVideo" for the doubled reward if one is ready; watched
    /// to the end it grants `endBattleBonusReward`. Skipped or failed, nothing
    /// changes and the offer may be taken again.
    void VideoEndBattleBonus();

    /// The revival that a finished video grants `fighter`: it is revived
    /// (CharacterStats::Resurrection) and the overlay's revival window closes.
    static VideoReward ReviveFighter(CharacterStats& fighter);

    /// The service this component talks to, or nullptr (logged at the start).
    AdvertisingService* service() const { return _service.Get(); }

protected:
    void Awake() override;
    /// The start-up step: the count from 0, the service initialised with the
    /// settings' identifier when it is supported, the revival offered.
    void Start() override;

private:
    void ResultResurrection(ShowResult result, const VideoReward& reward);
    void ResultEndBattleBonus(ShowResult result, const VideoReward& reward);
    /// Shows the rewarded placement; `onResult` hears how it ended, once.
    void ShowRewarded(void (ADS::*onResult)(ShowResult, const VideoReward&), const VideoReward& reward);

    Ref<AdvertisingService> _service;
};

}  // namespace qm
