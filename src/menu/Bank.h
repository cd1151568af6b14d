#pragma once

#include "platform/core/Component.h"

namespace qm {

/// The menu's diamond exchange: three fixed offers of coins for diamonds.
/// An offer the player cannot pay for changes nothing.
class Bank : public Component {
public:
    struct Offer {
        int diamonds;  ///< paid
        int coins;     ///< received
    };
    static constexpr Offer kOffers[] = {{250, 5000}, {750, 15000}, {2500, 50000}};

    /// 250 diamonds for 5000 coins.
    void AddCoinsPricePoint_0();
    /// 750 diamonds for 15000 coins.
    void AddCoinsPricePoint_1();
    /// 2500 diamonds for 50000 coins.
    void AddCoinsPricePoint_2();

private:
    static void Exchange(const Offer& offer);
};

}  // namespace qm
