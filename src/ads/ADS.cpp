#include "ads/ADS.h"

#include <memory>
#include <string>

#include "ads/AdsSettings.h"
#include "combat/CharacterStats.h"
#include "overlay/CombatUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {

// Out of line so the class's type information lives in this library alone.
ADS::~ADS() = default;

bool ADS::VideoReward::Grant() const {
    if (!grant || !owner) return false;
    grant();
    return true;
}

void ADS::Awake() {
    _service = GetComponent<AdvertisingService>();
    if (!_service) {
        Log::Error("ADS on '" + name() + "': no AdvertisingService beside it; every ad step does nothing");
    }
}

void ADS::Start() {
    numberFightsBeforeAdvertising = 0;
    AdvertisingService* ads = service();
    if (ads && ads->IsSupported()) {
        const AdsSettings settings = AdsSettings::Load();
        if (settings.usable()) ads->Initialize(settings.gameId, settings.testMode);
    }
    canResurrection = true;
}

void ADS::UpdateNumberFightsBeforeAdvertising() {
    ++numberFightsBeforeAdvertising;
    if (numberFightsBeforeAdvertising < kFightsPerAdBreak) return;
    numberFightsBeforeAdvertising = 0;
    VideoStart();
}

void ADS::VideoStart() {
    AdvertisingService* ads = service();
    if (ads && ads->IsReady()) ads->Show(kInterstitialPlacement);
}

void ADS::PlayerResurrection() {
    canResurrection = false;
    VideoResurrection();
}

void ADS::VideoResurrection() { ShowRewarded(&ADS::ResultResurrection, resurrectionReward); }

void ADS::VideoEndBattleBonus() { ShowRewarded(&ADS::ResultEndBattleBonus, endBattleBonusReward); }

void ADS::ShowRewarded(void (ADS::*onResult)(ShowResult, const VideoReward&), const VideoReward& reward) {
    AdvertisingService* ads = service();
    if (!ads || !ads->IsReady(kRewardedPlacement)) return;
    // The reward is taken now: a scene loaded while the video plays binds its
    // own, and this video's result must not grant that one. ADS itself may be
    // gone when the result comes (the run is ending); then nothing happens.
    // A service that reports twice is heard once.
    auto heard = std::make_shared<bool>(false);
    ads->Show(kRewardedPlacement, [self = Ref<ADS>(this), onResult, reward, heard](ShowResult result) {
        if (*heard) return;
        *heard = true;
        if (ADS* owner = self.Get()) (owner->*onResult)(result, reward);
    });
}

void ADS::ResultResurrection(ShowResult result, const VideoReward& reward) {
    if (result != ShowResult::Finished) return;  // skipped or failed: the window stays open
    reward.Grant();
}

void ADS::ResultEndBattleBonus(ShowResult result, const VideoReward& reward) {
    if (result != ShowResult::Finished) return;  // the x2 control stays, to be tried again
    reward.Grant();
}

ADS::VideoReward ADS::ReviveFighter(CharacterStats& fighter) {
    VideoReward reward;
    reward.owner = &fighter;
    reward.grant = [player = Ref<CharacterStats>(&fighter)] {
        CharacterStats* revived = player.Get();
        if (!revived) return;
        revived->Resurrection();
        // The window belongs to the fighter's own battle overlay; looked up
        // quietly, since a battle without one still revives its player.
        if (CombatUI* ui = FindObjectOfType<CombatUI>()) ui->ResurrectionWindowActiv(false);
    };
    return reward;
}

}  // namespace qm
