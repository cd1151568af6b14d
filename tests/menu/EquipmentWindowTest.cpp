// The equipment window driven as a player drives it: what each element shows,
// what each action offers, and what each action writes to the save.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "menu/EquipmentWindow.h"
#include "menu/ItemElement.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "profile/CharacterEquipment.h"
#include "profile/EquipmentItem.h"

namespace qm::test {
namespace {

// The helmet list in id order: 20 (rank 1, worn), 21 (rank 4, 800 coins), 22 (rank 7, 1550 coins).
constexpr const char* kWornHelmet = "ItemElement1";
constexpr const char* kLeatherCap = "ItemElement2";
constexpr const char* kIronSkullcap = "ItemElement3";

class EquipmentWindowTest : public MenuTest {
public:
    // The rank and coins go into the save before the launch, so the menu starts with them. A
    // failed ASSERT here returns from this helper only, and the calling test carries on.
    void Open(int rank, int coins) {
        SeedSave([&](nlohmann::ordered_json& json) {
            json["accountLevel"] = rank;
            json["coins"] = coins;
        });
        Launch();
        ASSERT_TRUE(ui->Click("EquipmentButton"));
        ASSERT_TRUE(Shown("EquipmentWindow"));
    }
    EquipmentWindow& Window() const { return *FindObjectOfType<EquipmentWindow>(); }
    // Gives -1 both for no selection and for an element without a piece. Zero cannot serve as that
    // mark because it is a real id, the padded jacket's.
    int SelectedId() const {
        const ItemElement* selected = Window().selectItem.Get();
        return selected && selected->equipmentItem ? selected->equipmentItem->itemId : -1;
    }
    // Reads the button's own flag, which is separate from being shown: the worn piece has a
    // visible Equip button that is off.
    static bool EquipInteractable() {
        return testing::UiDriver::Find("EquipButton")->GetComponent<Button>()->interactable();
    }
    // Reads the model on the preview character, which may be only tried on, and not the saved
    // outfit. A missing object and an inactive one both give "(bare)", and a part other than
    // helmet or armor is read from the weapon slot.
    std::string WornModel(EquipmentType::EquipmentPart part) const {
        const CharacterEquipment* outfit = Window().characterEquipment.Get();
        const GameObject* piece = part == EquipmentType::EquipmentPart::helmet  ? outfit->selectHelme.Get()
                                  : part == EquipmentType::EquipmentPart::armor ? outfit->selectArmor.Get()
                                                                                : outfit->selectWeapons.Get();
        return piece && piece->activeSelf() ? piece->name() : "(bare)";
    }
};

TEST_F(EquipmentWindowTest, OpeningSelectsTheWornHelmetWithItsUpgradeAndAnEquipThatIsOff) {
    Open(1, 1000);
    EXPECT_TRUE(Window().ToggleHelmet.Get()->isOn());
    EXPECT_EQ(SelectedId(), 20);
    EXPECT_TRUE(testing::UiDriver::Find(kWornHelmet)->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(TextOf("ItemName"), "Wool Hood");
    EXPECT_TRUE(Shown("UpgradeButton"));
    EXPECT_TRUE(Shown("EquipButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(EquipInteractable()) << "the worn piece cannot be put on again";
    EXPECT_EQ(TextOf("EquipButton/Label"), "Equipped");
    // The price of going from level 1 to level 2. The upgrade test below starts with exactly these
    // 150 coins.
    EXPECT_EQ(TextOf("PriceUpgrade"), "150");
    // Rows only for what the piece gives.
    EXPECT_EQ(TextOf("MaxHpObj/Value"), "25");
    EXPECT_EQ(TextOf("MovementSpeedObj/Value"), "0.5");
    EXPECT_FALSE(Shown("CriticalChanceObj"));
    EXPECT_FALSE(Shown("RegenerationObj"));
}

TEST_F(EquipmentWindowTest, APieceAtTheRankShowsItsPriceOneRankHigherShowsItsLock) {
    // Rank 4 is exactly what the leather cap needs and three short of the skullcap's 7, so one
    // list shows both states. The 1000 coins cover the cap's 800, so money is not what decides
    // here.
    Open(4, 1000);
    EXPECT_TRUE(Shown(std::string(kLeatherCap) + "/PriceBlock"));
    EXPECT_FALSE(Shown(std::string(kLeatherCap) + "/RankBlock"));
    EXPECT_EQ(TextOf(std::string(kLeatherCap) + "/PriceBlock/Price"), "800");
    EXPECT_TRUE(Shown(std::string(kIronSkullcap) + "/RankBlock"));
    EXPECT_FALSE(Shown(std::string(kIronSkullcap) + "/PriceBlock"));
    // The text breaks its line with a carriage return and a line feed, so a lone line feed would
    // not match.
    EXPECT_EQ(TextOf(std::string(kIronSkullcap) + "/RankBlock/Rank"), "Needs\r\nrank 7");
    EXPECT_TRUE(Shown(std::string(kWornHelmet) + "/LevelBlock"));
    EXPECT_EQ(TextOf(std::string(kWornHelmet) + "/LevelBlock/Level"), "1");

    // A locked piece can still be selected. It just offers no action, so all three buttons are
    // hidden.
    ASSERT_TRUE(ui->Click(kIronSkullcap));
    EXPECT_EQ(SelectedId(), 22);
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("UpgradeButton"));
    EXPECT_FALSE(Shown("EquipButton"));
    ASSERT_TRUE(ui->Click(kLeatherCap));
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("EquipButton"));
}

TEST_F(EquipmentWindowTest, BuyingAtExactlyThePriceThenEquippingWritesEachStep) {
    // The coins equal the cap's price, the lowest amount that buys it, and the purchase leaves 800
    // - 800 = 0.
    Open(4, 800);
    const std::string healthBefore = TextOf("ValueMaxHp");
    ASSERT_TRUE(ui->Click(kLeatherCap));
    // Selecting a piece is enough to dress the preview in it. The totals and the saved helmet stay
    // with the worn one until Equip is pressed.
    EXPECT_EQ(WornModel(EquipmentType::EquipmentPart::helmet), "Helmet_LeatherCap") << "tried on";
    ASSERT_TRUE(ui->Click("BuyButton"));
    EXPECT_EQ(Save()["coins"], 0);
    // The level list is indexed by item id. A bought piece enters at level 1, and 0 marks one that
    // is not owned, as the locked skullcap shows in the next test.
    EXPECT_EQ(Save()["upgradeItemLvl"][21], 1);
    EXPECT_EQ(Save()["equipmentHelmet"], 20) << "bought is not worn";
    EXPECT_EQ(TextOf("Coins"), "0");
    EXPECT_EQ(TextOf("ValueMaxHp"), healthBefore) << "the totals count worn pieces only";
    EXPECT_TRUE(Shown(std::string(kLeatherCap) + "/LevelBlock"));
    EXPECT_TRUE(Shown("UpgradeButton"));
    ASSERT_TRUE(EquipInteractable());

    ASSERT_TRUE(ui->Click("EquipButton"));
    EXPECT_EQ(Save()["equipmentHelmet"], 21);
    EXPECT_EQ(Profile().currentHelmet->itemId, 21);
    EXPECT_FALSE(EquipInteractable());
    // The cast drops any fraction, so it matches the shown text only while the total is a whole
    // number. The upgrade test spells out a half.
    EXPECT_EQ(TextOf("ValueMaxHp"), std::to_string(static_cast<int>(Profile().maxHp)));
    EXPECT_NE(TextOf("ValueMaxHp"), healthBefore);
    EXPECT_EQ(TextOf("ValueCriticalChance"), "6%") << "the cap's 1 % joins the sword's 5 %";
}

TEST_F(EquipmentWindowTest, AnUnaffordableLockedOrOwnedPurchaseChangesNothing) {
    Open(4, 799);
    const std::string before = OnDisk();
    ASSERT_TRUE(ui->Click(kLeatherCap));
    ASSERT_TRUE(ui->Click("BuyButton"));
    EXPECT_EQ(OnDisk(), before) << "one coin short";
    EXPECT_TRUE(Shown("BuyButton"));
    // Reached without its button (a stale key press): a locked or an owned piece is not bought.
    ASSERT_TRUE(ui->Click(kIronSkullcap));
    // The Buy button is hidden for this piece, so a click could not reach the method. Calling it
    // directly shows that it checks the rank itself and does not rely on the button being hidden.
    Window().BuyItem();
    ASSERT_TRUE(ui->Click(kWornHelmet));
    Window().BuyItem();
    // The selected helmet is the one already worn, so equipping it must not change the save
    // either.
    Window().EquipItem();
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(Save()["upgradeItemLvl"][22], 0);
}

TEST_F(EquipmentWindowTest, UpgradingTheWornPieceRaisesItsLevelAndTheTotalsUntilTheCoinsRunOut) {
    // Enough for one upgrade and no more: 150 - 150 leaves 0 for the second press.
    Open(1, 150);
    const float health = Profile().maxHp;
    ASSERT_TRUE(ui->Click("UpgradeButton"));
    EXPECT_EQ(Save()["coins"], 0);
    EXPECT_EQ(Save()["upgradeItemLvl"][20], 2);
    // The hood gives 25 at level 1 and 27.5 at level 2, and because it is worn the whole 2.5
    // reaches the total.
    EXPECT_FLOAT_EQ(Profile().maxHp, health + 2.5f);
    // Builds the expected text from a whole starting total: a health of 100 would have to read
    // "102.5".
    EXPECT_EQ(TextOf("ValueMaxHp"), std::to_string(static_cast<int>(health) + 2) + ".5");
    EXPECT_EQ(TextOf("PriceUpgrade"), "160") << "the next level costs more";
    EXPECT_EQ(TextOf("MaxHpObj/Value"), "27.5");
    // With 0 coins against a price of 160 the button can still be clicked, but the press must
    // leave the file as it is.
    const std::string broke = OnDisk();
    ASSERT_TRUE(ui->Click("UpgradeButton"));
    EXPECT_EQ(OnDisk(), broke);
}

TEST_F(EquipmentWindowTest, LeavingATabOrPressingWornGearTakesOffWhatWasTriedOn) {
    // No coins are needed: trying on is free, so the preview changes although nothing here could
    // be bought.
    Open(4, 0);
    ASSERT_TRUE(ui->Click(kLeatherCap));
    EXPECT_EQ(WornModel(EquipmentType::EquipmentPart::helmet), "Helmet_LeatherCap");
    ASSERT_TRUE(ui->Click("TabArmor"));
    EXPECT_EQ(WornModel(EquipmentType::EquipmentPart::helmet), "Helmet_WoolHood");
    EXPECT_EQ(SelectedId(), 0) << "the armour tab selects the worn jacket";
    // Element names count from 1 again in each tab, so the name that was the leather cap under
    // helmets is the leather vest here.
    ASSERT_TRUE(ui->Click("ItemElement2"));
    EXPECT_EQ(WornModel(EquipmentType::EquipmentPart::armor), "Armor_LeatherVest");
    ASSERT_TRUE(ui->Click("DropArmorButton"));
    EXPECT_EQ(WornModel(EquipmentType::EquipmentPart::armor), "Armor_PaddedJacket");
}

TEST_F(EquipmentWindowTest, TheWeaponsTabShowsAllFourteenPieces) {
    Open(1, 0);
    ASSERT_TRUE(ui->Click("TabWeapons"));
    EXPECT_TRUE(Shown("ItemElement14"));
    EXPECT_FALSE(Shown("ItemElement15"));
    // Going from fourteen pieces to ten also checks that elements left from the longer list are
    // hidden.
    ASSERT_TRUE(ui->Click("TabHelmet"));
    EXPECT_TRUE(Shown("ItemElement10"));
    EXPECT_FALSE(Shown("ItemElement11"));
}

TEST_F(EquipmentWindowTest, TheCameraMovesToTheEquipmentViewOverOneSecondAndBack) {
    Open(1, 0);
    // The root of the camera's hierarchy is measured. The reference stays good because the scene
    // is not reloaded during this test.
    const Transform& camera = *testing::UiDriver::Find("Main Camera")->transform().root();
    const Vector3 home = testing::UiDriver::Find("StartPosCamera")->transform().position();
    const Vector3 side = testing::UiDriver::Find("EquipmentPosCamera")->transform().position();
    // Half of the one-second move, so the camera has to be strictly between both ends.
    world->StepSeconds(0.5f);
    EXPECT_GT(camera.position().x, home.x);
    EXPECT_LT(camera.position().x, side.x);
    // Together 1.1 seconds, a little past the end of the move. The comparison is exact, so the
    // camera must finish on the target itself and not merely close to it.
    world->StepSeconds(0.6f);
    EXPECT_EQ(camera.position(), side);
    ASSERT_TRUE(ui->Click("EquipmentWindow/EquipmentPanel/BackButton"));
    EXPECT_TRUE(Shown("MainMenuWindow"));
    world->StepSeconds(1.1f);
    EXPECT_EQ(camera.position(), home);
}

}  // namespace
}  // namespace qm::test
