/*
 * Runs at most one ad at a time on a card that is built for the first ad and reused. Initialize
 * sets the moment from which IsReady can say yes. Both Show calls go to Begin, which either plays
 * the card or has a failure reported a frame later. When the card ends it calls OnCardClosed,
 * which turns the ending into a result for the stored callback. The flag showing_ ties the two
 * halves together: Begin sets it and OnCardClosed clears it.
 */
#include "ads/HouseAdService.h"

#include <utility>

#include "ads/HouseAdCard.h"
#include "localization/Localization.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace qm {
namespace {

constexpr const char* kTextGroup = "Ads";

bool Known(std::string_view placementId) {
    return placementId == HouseAdService::kInterstitialPlacement ||
           placementId == HouseAdService::kRewardedPlacement;
}

}  // namespace

void HouseAdService::Initialize(const std::string& gameId, bool testMode) {
    if (!supported) {
        Log::Warning("HouseAdService: ads are off on this run; Initialize is ignored");
        return;
    }
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    readyAt_ = Time::timeAsDouble() + static_cast<double>(readyAfterSeconds);
}

bool HouseAdService::IsReady(std::string_view placementId) const {
    return supported && initialized_ && !showing_ && Known(placementId) && Time::timeAsDouble() >= readyAt_;
}

HouseAdCard* HouseAdService::card() const { return card_.Get(); }

void HouseAdService::Show(std::string_view placementId) { Begin(placementId, nullptr); }

void HouseAdService::Show(std::string_view placementId, ResultCallback onResult) {
    Begin(placementId, std::move(onResult));
}

// The callback may be empty, in which case nobody is told the result. A known placement that is
// merely not ready fails without a log entry; an unknown one is logged as an error.
void HouseAdService::Begin(std::string_view placementId, ResultCallback onResult) {
    if (!IsReady(placementId)) {
        if (!Known(placementId)) {
            Log::Error("HouseAdService: no placement '" + std::string(placementId) +
                       "'; the placements are '" + std::string(kInterstitialPlacement) + "' and '" +
                       std::string(kRewardedPlacement) + "'");
        }
        if (onResult) StartCoroutine(ReportNextFrame(std::move(onResult), ShowResult::Failed));
        return;
    }
    if (!card_) card_ = HouseAdCard::Build(gameObject(), *this);
    // Must be set before the card can close, because OnCardClosed ignores a report while it is
    // false.
    showing_ = true;
    rewarded_ = placementId == kRewardedPlacement;
    onResult_ = std::move(onResult);
    card_->Play(rewarded_, rewarded_ ? rewardedSeconds : interstitialSeconds, TextsForCard(), testMode_);
}

bool HouseAdService::coveredScreenThisFrame() const {
    return showing_ || closedInFrame_ == Time::frameCount();
}

// The order matters because the callback may call Show again. By then showing_ must be false, or
// the new ad would be refused, and the old callback must already be out of onResult_, or clearing
// it afterwards would wipe the new one.
void HouseAdService::OnCardClosed(bool watchedToEnd) {
    if (!showing_) return;
    showing_ = false;
    closedInFrame_ = Time::frameCount();
    ResultCallback report = std::move(onResult_);
    // A moved-from callback is not sure to be empty, so it is cleared explicitly.
    onResult_ = nullptr;
    // An interstitial has nothing to skip: closing it early is still its end.
    const ShowResult result = watchedToEnd || !rewarded_ ? ShowResult::Finished : ShowResult::Skipped;
    if (report) report(result);
}

// Both parameters are taken by value: the coroutine goes on after its caller has returned, when a
// reference to the caller's callback would no longer be valid.
Coroutine HouseAdService::ReportNextFrame(ResultCallback onResult, ShowResult result) {
    co_await NextFrame{};
    onResult(result);
}

HouseAdTexts HouseAdService::TextsForCard() {
    HouseAdTexts texts;
    // Looked up quietly: the card is the service's own, and outside the
    // game's scenes (a test, a sandbox) it simply shows no words.
    const Localization* words = FindObjectOfType<Localization>();
    if (!words) return texts;
    texts.title = words->TakeTextLocalization(kTextGroup, "Title");
    texts.taglines = {words->TakeTextLocalization(kTextGroup, "Tagline1"),
                      words->TakeTextLocalization(kTextGroup, "Tagline2"),
                      words->TakeTextLocalization(kTextGroup, "Tagline3")};
    texts.rewardHint = words->TakeTextLocalization(kTextGroup, "RewardHint");
    texts.testBadge = words->TakeTextLocalization(kTextGroup, "TestAd");
    return texts;
}

}  // namespace qm
