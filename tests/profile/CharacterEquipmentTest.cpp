/*
 * Checks how a character wears equipment: hidden piece objects are built under one anchor for each
 * part, and choosing a name switches them on and off. The fixture builds a bare model in a
 * headless world and drives its component directly, which covers unknown names, shared names, a
 * part out of range and cloning. The dressing test takes the longer path, from the item ids in the
 * player profile through the loaded catalogue to the pieces that show. There the order counts: the
 * pieces must be built and the catalogue loaded before the character is dressed.
 */
#include "profile/CharacterEquipment.h"

#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "platform/core/Object.h"
#include "profile/CharacterModel.h"
#include "profile/EquipmentItem.h"
#include "profile/StartEquipmentItem.h"

namespace qm::test {
namespace {

using Part = EquipmentType::EquipmentPart;

// Null references and hidden pieces are skipped, while array order and repeated names are kept.
// Comparing the result with a list of one name therefore also proves that no other piece of that
// part is showing.
std::vector<std::string> Shown(const std::vector<Ref<GameObject>>& pieces) {
    std::vector<std::string> names;
    for (const Ref<GameObject>& piece : pieces) {
        if (piece && piece->activeSelf()) names.push_back(piece->name());
    }
    return names;
}

// A character model with its pieces, as a scene or template builds one.
class CharacterEquipmentTest : public ::testing::Test {
protected:
    CharacterEquipmentTest() {
        model = world.Create("Fighter");
        // The component has to exist before the pieces are built, since the builder fills its four
        // arrays.
        equipment = model->AddComponent<CharacterEquipment>();
        CharacterModel::BuildEquipmentPieces(*model, *equipment);
    }

    qm::testing::HeadlessWorld world;
    GameObject* model;
    CharacterEquipment* equipment;
};

TEST_F(CharacterEquipmentTest, TheModelGetsEveryPieceHiddenUnderItsPartsAnchor) {
    // Ties each part to the array it must fill, so pieces that land in the wrong array are caught
    // by their names and their anchor.
    const struct {
        Part part;
        const std::vector<Ref<GameObject>>& array;
    } parts[] = {{Part::helmet, equipment->helmeMass},
                 {Part::armor, equipment->armorMass},
                 {Part::pants, equipment->pantsMass},
                 {Part::weapons, equipment->weaponsMass}};
    for (const auto& p : parts) {
        SCOPED_TRACE(std::string(EquipmentType::Name(p.part)));
        Transform* anchor = model->transform().Find(CharacterModel::AnchorName(p.part));
        ASSERT_NE(anchor, nullptr);
        const auto shapes = CharacterModel::Pieces(p.part);
        ASSERT_EQ(p.array.size(), shapes.size());
        ASSERT_FALSE(shapes.empty());
        // Piece i is held against shape i, so the array has to keep the order in which the shapes
        // are listed, not just their number.
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const GameObject* piece = p.array[i].Get();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->name(), shapes[i].name);
            EXPECT_EQ(piece->transform().parent(), anchor);
            EXPECT_FALSE(piece->activeSelf());
            const auto* drawn = piece->GetComponent<EquipmentPiece>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->color, shapes[i].color);
            // A zero on any axis makes the product zero, so a piece with no volume fails.
            EXPECT_GT(drawn->size.x * drawn->size.y * drawn->size.z, 0.0f);
        }
    }
    EXPECT_EQ(CharacterModel::AnchorName(Part::armor), "Armors");

    // Clearing the log first ties the message below to the second build. That call must add
    // nothing: a repeat would leave twice as many helmets as there are shapes.
    Log::Clear();
    CharacterModel::BuildEquipmentPieces(*model, *equipment);
    EXPECT_EQ(equipment->helmeMass.size(), CharacterModel::Pieces(Part::helmet).size()) << "built once only";
    EXPECT_TRUE(Log::Contains("already has its equipment pieces"));
}

TEST_F(CharacterEquipmentTest, ShowingAPieceHidesThePreviousOne) {
    equipment->ActivEquipmentElement(Part::helmet, "Helmet_WoolHood");
    equipment->ActivEquipmentElement(Part::helmet, "Helmet_Sallet");
    EXPECT_EQ(Shown(equipment->helmeMass), (std::vector<std::string>{"Helmet_Sallet"}));
    EXPECT_EQ(equipment->selectHelme->name(), "Helmet_Sallet");
    EXPECT_TRUE(Shown(equipment->armorMass).empty()) << "other parts are untouched";
}

TEST_F(CharacterEquipmentTest, ANameWithNoPieceLeavesThePartBare) {
    equipment->ActivEquipmentElement(Part::armor, "Armor_ChainShirt");
    // The old piece is hidden even though no new one is found, but the selection changes only on a
    // match. A set selectArmor is therefore no proof that an armor piece is showing.
    equipment->ActivEquipmentElement(Part::armor, "Armor_Nonexistent");
    EXPECT_TRUE(Shown(equipment->armorMass).empty());
    ASSERT_TRUE(equipment->selectArmor);
    EXPECT_EQ(equipment->selectArmor->name(), "Armor_ChainShirt") << "still the piece just hidden";
}

TEST_F(CharacterEquipmentTest, PiecesSharingANameAreAllShownAndTheLastIsSelected) {
    // The twin starts hidden like the built pieces and goes to the end of the array, behind the
    // dagger already there, which makes it the last match.
    GameObject* twin = model->CreateChild("Weapon_Dagger");
    twin->SetActive(false);
    equipment->weaponsMass.emplace_back(twin);
    equipment->ActivEquipmentElement(Part::weapons, "Weapon_Dagger");
    EXPECT_EQ(Shown(equipment->weaponsMass), (std::vector<std::string>{"Weapon_Dagger", "Weapon_Dagger"}));
    // Compared by reference, because both daggers have the same name and a name check could not
    // tell which one was selected.
    EXPECT_EQ(equipment->selectWeapons, Ref<GameObject>(twin));
}

TEST_F(CharacterEquipmentTest, APartOutsideTheFourDoesNothing) {
    equipment->ActivEquipmentElement(Part::pants, "Pants_LinenTrousers");
    // The parts run from 0 to 3, so 4 is the first value past them. The name is that of a real
    // piece, which leaves the part as the only reason for nothing to change.
    equipment->ActivEquipmentElement(static_cast<Part>(4), "Pants_LinenTrousers");
    EXPECT_EQ(Shown(equipment->pantsMass), (std::vector<std::string>{"Pants_LinenTrousers"}));
}

TEST_F(CharacterEquipmentTest, ACloneDressesItsOwnPieces) {
    // Dressed before cloning, so that the clone has a selection to carry over as well as its
    // arrays.
    equipment->ActivEquipmentElement(Part::helmet, "Helmet_WoolHood");
    GameObject* clone = Object::Instantiate(model);
    ASSERT_NE(clone, nullptr);
    auto* cloned = clone->GetComponent<CharacterEquipment>();
    ASSERT_NE(cloned, nullptr);

    for (const auto* pieces :
         {&cloned->helmeMass, &cloned->armorMass, &cloned->pantsMass, &cloned->weaponsMass}) {
        for (const Ref<GameObject>& piece : *pieces) {
            ASSERT_TRUE(piece);
            // A reference copied as it stood would still lead to the original's piece. Comparing
            // the roots catches that, where names would look the same in both.
            EXPECT_EQ(&piece->transform().root()->gameObject(), clone);
        }
    }
    ASSERT_TRUE(cloned->selectHelme);
    EXPECT_EQ(&cloned->selectHelme->transform().root()->gameObject(), clone);

    cloned->ActivEquipmentElement(Part::helmet, "Helmet_GreatHelm");
    EXPECT_EQ(Shown(cloned->helmeMass), (std::vector<std::string>{"Helmet_GreatHelm"}));
    EXPECT_EQ(Shown(equipment->helmeMass), (std::vector<std::string>{"Helmet_WoolHood"}))
        << "the original is untouched";
}

// ---- dressing from the profile, with the shipped catalogue ----

using DressingTest = ProfileTest;

TEST_F(DressingTest, ANewPlayerIsDressedInTheStartingPieces) {
    // StartEquipmentPlayerCharacter is handed only the outfit; the ids it dresses from and the
    // current items it sets are in this profile.
    PlayerProfile* profile = CreateProfile();
    GameObject* preview = world->Create("Preview");
    auto* outfit = preview->AddComponent<CharacterEquipment>();
    CharacterModel::BuildEquipmentPieces(*preview, *outfit);
    auto* catalogue = world->Create("Catalogue")->AddComponent<StartEquipmentItem>();

    catalogue->StartLoadEquipmentItem();
    catalogue->StartEquipmentPlayerCharacter(*outfit);

    ASSERT_TRUE(profile->currentHelmet && profile->currentArmor && profile->currentPants &&
                profile->currentWeapons);
    EXPECT_EQ(profile->currentHelmet->itemId, 20);
    // Id 0 is a real item, the starting armor, so it must not be taken for an empty slot.
    EXPECT_EQ(profile->currentArmor->itemId, 0);
    EXPECT_EQ(profile->currentPants->itemId, 40);
    EXPECT_EQ(profile->currentWeapons->itemId, 60);
    EXPECT_EQ(Shown(outfit->helmeMass), std::vector<std::string>{profile->currentHelmet->equipmentModel});
    EXPECT_EQ(Shown(outfit->armorMass), std::vector<std::string>{profile->currentArmor->equipmentModel});
    EXPECT_EQ(Shown(outfit->pantsMass), std::vector<std::string>{profile->currentPants->equipmentModel});
    EXPECT_EQ(Shown(outfit->weaponsMass), std::vector<std::string>{profile->currentWeapons->equipmentModel});

    profile->UpdatePlayerParam();
    // Only the four starting values are summed: at the starting levels the gain per level must add
    // nothing.
    EXPECT_EQ(profile->maxHp, profile->currentHelmet->startMaxHp + profile->currentArmor->startMaxHp +
                                  profile->currentPants->startMaxHp + profile->currentWeapons->startMaxHp);
    EXPECT_GT(profile->damage, 0.0f);
    EXPECT_GT(profile->movementSpeed, 0.0f);
    EXPECT_GT(profile->attackSpeed, 0.0f);

    // Equipping a piece that has no definition leaves the part as it was.
    profile->equipmentHelmet = 39;
    // Taken before the reload, so the comparison below shows that the profile still wears the same
    // definition after the lists have been replaced.
    const auto wornHelmet = profile->currentHelmet;
    catalogue->StartLoadEquipmentItem();  // replaces the lists, does not add to them
    EXPECT_EQ(catalogue->helmetList.size(), EquipmentCatalogue::LoadPart(Part::helmet).size());
    catalogue->StartEquipmentPlayerCharacter(*outfit);
    EXPECT_EQ(profile->currentHelmet, wornHelmet);
    EXPECT_EQ(Shown(outfit->helmeMass), std::vector<std::string>{wornHelmet->equipmentModel});
}

}  // namespace
}  // namespace qm::test
