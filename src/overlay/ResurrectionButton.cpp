#include "overlay/ResurrectionButton.h"

#include "combat/FighterRegistry.h"
#include "combat/RevivalOffer.h"
#include "overlay/CombatUI.h"

namespace qm {

void ResurrectionButton::PlayerResurrection() {
    if (RevivalOffer* ads = RevivalOffer::instance()) ads->PlayerResurrection();
}

void ResurrectionButton::DeclineResurrection() {
    CombatUI* ui = CombatUI::instance();
    // Only an open offer can be declined: a second press in the frame that
    // closed it must not end the battle (and pay its reward) twice.
    if (!ui || !ui->resurrectionWindowShown()) return;
    ui->ResurrectionWindowActiv(false);
    if (FighterRegistry* battle = FighterRegistry::instance()) battle->EndBattle();
}

}  // namespace qm
