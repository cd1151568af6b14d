// The diamond exchange at the edges of each offer's price.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "menu/Bank.h"

namespace qm::test {
namespace {

// The exchange is driven by clicks alone. The results are read from two places that have to agree,
// the save on disk and the texts on screen, so a purchase that updates only one of them fails.
class BankTest : public MenuTest {};

TEST_F(BankTest, EachOfferPaysAtExactlyItsPriceAndNothingHappensOneDiamondShort) {
    struct Case {
        int offer;
        int diamonds;
        bool pays;
    };
    // Each price is tried exactly and one diamond short: 250 diamonds pay for offer 0 and leave 0,
    // while 249 must leave everything as it was.
    const Case cases[] = {{0, 250, true},  {0, 249, false}, {1, 750, true},
                          {1, 749, false}, {2, 2500, true}, {2, 2499, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offer " + std::to_string(c.offer) + " with " + std::to_string(c.diamonds) +
                     " diamonds");
        SeedSave([&](nlohmann::ordered_json& json) {
            json["diamonds"] = c.diamonds;
            json["coins"] = 100;
        });
        Launch();
        EXPECT_EQ(TextOf("Diamonds"), std::to_string(c.diamonds));
        // Taken after the launch, so the comparison below covers only what the two clicks write.
        const std::string before = OnDisk();
        ASSERT_TRUE(ui->Click("HeaderBankButton"));
        ASSERT_TRUE(ui->Click("Offer" + std::to_string(c.offer) + "/ExchangeButton"));
        const Bank::Offer& offer = Bank::kOffers[c.offer];
        if (c.pays) {
            EXPECT_EQ(Save()["diamonds"], c.diamonds - offer.diamonds);
            EXPECT_EQ(Save()["coins"], 100 + offer.coins);
            EXPECT_EQ(TextOf("Diamonds"), std::to_string(c.diamonds - offer.diamonds));
            EXPECT_EQ(TextOf("Coins"), std::to_string(100 + offer.coins));
        } else {
            EXPECT_EQ(OnDisk(), before) << "an offer the player cannot pay for writes nothing";
            EXPECT_EQ(TextOf("Diamonds"), std::to_string(c.diamonds));
            EXPECT_EQ(TextOf("Coins"), "100");
        }
        // One test launches the menu six times, so each round takes it down by hand: the driver
        // first, then the world, then the loaded preferences, so the next round starts from its
        // own seed.
        ui.reset();
        world.reset();
        PlayerPrefs::Unload();
    }
}

TEST_F(BankTest, CoinsHeldNearTheTopOfTheRangeStopThereInsteadOfWrapping) {
    SeedSave([](nlohmann::ordered_json& json) {
        json["diamonds"] = 250;
        // This is 647 below the largest signed 32-bit value, 2147483647, so an offer of more than
        // 647 coins would pass the top. The diamonds are still charged in full: 250 - 250 = 0.
        json["coins"] = 2147483000;
    });
    Launch();
    ASSERT_TRUE(ui->Click("HeaderBankButton"));
    ASSERT_TRUE(ui->Click("Offer0/ExchangeButton"));
    EXPECT_EQ(Save()["coins"], 2147483647);
    EXPECT_EQ(Save()["diamonds"], 0);
}

TEST_F(BankTest, TheCloseButtonHidesTheBank) {
    Launch();
    ASSERT_TRUE(ui->Click("BankButton"));
    ASSERT_TRUE(Shown("BankWindow"));
    ASSERT_TRUE(ui->Click("BankWindow/Panel/CloseButton"));
    EXPECT_FALSE(Shown("BankWindow"));
}

}  // namespace
}  // namespace qm::test
