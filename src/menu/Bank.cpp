#include "menu/Bank.h"

#include "menu/StartingSceneUI.h"
#include "profile/PlayerProfile.h"

namespace qm {

void Bank::AddCoinsPricePoint_0() { Exchange(kOffers[0]); }

void Bank::AddCoinsPricePoint_1() { Exchange(kOffers[1]); }

void Bank::AddCoinsPricePoint_2() { Exchange(kOffers[2]); }

void Bank::Exchange(const Offer& offer) {
    PlayerProfile* profile = PlayerProfile::instance();
    // Compared, not subtracted: a balance near the int range cannot wrap into a pass.
    if (!profile || profile->diamonds < offer.diamonds) return;
    StartingSceneUI* screen = StartingSceneUI::instance();
    profile->CoinsUpdate(offer.coins);
    if (screen) screen->UpdateCoins();
    profile->DiamondsUpdate(-offer.diamonds);
    if (screen) screen->UpdateDiamonds();
}

}  // namespace qm
