/*
 * Follows item definitions from JSON text to the sorted list of one equipment part. The first
 * tests read single texts in memory: a complete item is spoiled one field at a time, and each
 * fault must give a problem and no item, while an unknown member gives just a warning. The folder
 * tests write files under a temporary content root and load a whole part, where broken, misplaced
 * and repeated items are left out and logged. That root is global state, so the fixture sets it
 * before each test and clears it afterwards. The last test pins the names and folders that the
 * data files depend on.
 */
#include "profile/EquipmentCatalogue.h"

#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace qm::test {
namespace {

using nlohmann::ordered_json;

// All the numbers differ from one another, so two fields read into each other's place would show.
// The id is not checked here, which lets the tests below ask for 100 or -1.
ordered_json ValidItem(int id = 63) {
    return ordered_json::parse(R"({"itemId": )" + std::to_string(id) + R"(, "spriteItem": "item_weapon_mace",
        "equipmentPart": "weapons", "rarityType": "epic", "startMaxHp": 0, "startDamage": 14.5,
        "movementSpeed": 0.3, "attackSpeed": 0.55, "criticalChance": 5, "vampirism": 1, "chanceBleeding": 2,
        "chanceDodge": 3, "regeneration": 0.5, "maxHpPerLvl": 0.25, "damagePerLvl": 1.45, "lockType": "rank",
        "lockId": 6, "price": 1550, "updatePrice": 100, "updatePricePerLvl": 200,
        "equipmentModel": "Weapon_Mace"})");
}

TEST(EquipmentCatalogueTest, ReadsEveryFieldOfAnItem) {
    const EquipmentItemReading reading = EquipmentCatalogue::ReadItem(ValidItem().dump(), "Item/Weapons/63");
    ASSERT_TRUE(reading.item) << (reading.problems.empty() ? "" : reading.problems[0]);
    EXPECT_TRUE(reading.warnings.empty());
    const EquipmentItem& item = *reading.item;
    EXPECT_EQ(item.itemId, 63);
    EXPECT_EQ(item.spriteItem, "item_weapon_mace");
    EXPECT_EQ(item.equipmentPart, EquipmentType::EquipmentPart::weapons);
    EXPECT_EQ(item.rarityType, Rarity::RarityType::epic);
    EXPECT_EQ(item.startMaxHp, 0.0f);
    EXPECT_EQ(item.startDamage, 14.5f);
    // The f suffix matters: 0.3 as a double does not equal the float that the item stores.
    EXPECT_EQ(item.movementSpeed, 0.3f);
    EXPECT_EQ(item.attackSpeed, 0.55f);
    EXPECT_EQ(item.criticalChance, 5.0f);
    EXPECT_EQ(item.vampirism, 1.0f);
    EXPECT_EQ(item.chanceBleeding, 2.0f);
    EXPECT_EQ(item.chanceDodge, 3.0f);
    EXPECT_EQ(item.regeneration, 0.5f);
    EXPECT_EQ(item.maxHpPerLvl, 0.25f);
    EXPECT_EQ(item.damagePerLvl, 1.45f);
    EXPECT_EQ(item.lockType, Lock::LockType::rank);
    EXPECT_EQ(item.lockId, 6);
    EXPECT_EQ(item.price, 1550);
    EXPECT_EQ(item.updatePrice, 100);
    EXPECT_EQ(item.updatePricePerLvl, 200);
    EXPECT_EQ(item.equipmentModel, "Weapon_Mace");
}

TEST(EquipmentCatalogueTest, EveryProblemNamesTheFileAndTheField) {
    Log::SetEcho(false);
    const struct {
        const char* what;
        std::string text;
        // Looked for as a part of the first problem. The rows that begin with the item's path also
        // check that the file is named; the row that is not JSON asks for nothing more, so the
        // parser's own wording stays free.
        const char* problem;
    } cases[] = {
        {"missing",
         [] {
             // Each lambda is called on the spot and starts from a fresh item, so a row carries
             // its own fault and no other.
             auto j = ValidItem();
             j.erase("lockId");
             return j.dump();
         }(),
         "Item/Weapons/x: field 'lockId' is missing"},
        {"wrong type",
         [] {
             auto j = ValidItem();
             j["price"] = "cheap";
             return j.dump();
         }(),
         "Item/Weapons/x: field 'price' should be an integer, found \"cheap\""},
        {"fraction for an integer",
         [] {
             auto j = ValidItem();
             // Must be refused rather than cut down to 2.
             j["lockId"] = 2.5;
             return j.dump();
         }(),
         "field 'lockId' should be an integer"},
        {"unknown part",
         [] {
             auto j = ValidItem();
             j["equipmentPart"] = "boots";
             return j.dump();
         }(),
         "field 'equipmentPart' should be one of \"helmet\" \"armor\" \"pants\" \"weapons\", found "
         "\"boots\""},
        {"rarity by number",
         [] {
             auto j = ValidItem();
             // Rarities are accepted by name alone, not by their position in the enum.
             j["rarityType"] = 2;
             return j.dump();
         }(),
         "field 'rarityType' should be one of"},
        {"id above the table", ValidItem(100).dump(), "field 'itemId' is 100, outside 0..99"},
        {"negative id", ValidItem(-1).dump(), "field 'itemId' is -1, outside 0..99"},
        {"number beyond float",
         [] {
             auto j = ValidItem();
             // Fits a double but not a float, whose largest value is about 3.4e38. The JSON
             // therefore parses, and the range has to be checked before the value is narrowed.
             j["startDamage"] = 1e300;
             return j.dump();
         }(),
         "field 'startDamage' should be a number within float range"},
        {"not an object", "[]", "Item/Weapons/x: an item is a JSON object, found array"},
        {"not JSON", "{\"itemId\": ", "Item/Weapons/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EquipmentItemReading reading = EquipmentCatalogue::ReadItem(c.text, "Item/Weapons/x");
        EXPECT_FALSE(reading.item);
        ASSERT_FALSE(reading.problems.empty());
        EXPECT_NE(reading.problems[0].find(c.problem), std::string::npos) << reading.problems[0];
    }
}

TEST(EquipmentCatalogueTest, AnUnknownMemberIsAWarningNotARejection) {
    ordered_json item = ValidItem();
    // Differs from lockId only in case. The real field is still there, so the item is complete and
    // the stray one is merely reported.
    item["lockid"] = 3;
    const EquipmentItemReading reading = EquipmentCatalogue::ReadItem(item.dump(), "Item/Weapons/63");
    EXPECT_TRUE(reading.item);
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_NE(reading.warnings[0].find("Item/Weapons/63: field 'lockid' is not part"), std::string::npos);
}

// A content root of its own, so the files' order and mistakes are the test's.
class CatalogueFolderTest : public ::testing::Test {
protected:
    CatalogueFolderTest() {
        Log::SetEcho(false);
        // The tests search the log for messages, so it must hold none from an earlier test.
        Log::Clear();
        Resources::SetContentRoot(temp.Path());
        std::filesystem::create_directories(temp.Path() / "Item" / "Weapons");
    }
    // A destructor's body runs before its members are destroyed, so the root is cleared while the
    // temporary folder still exists.
    ~CatalogueFolderTest() override { Resources::SetContentRoot({}); }

    void Put(const std::string& name, const ordered_json& item) { Put(name, item.dump()); }
    void Put(const std::string& name, const std::string& text) {
        const std::filesystem::path at = temp.Path() / "Item" / name;
        // Lets a test name a file in a subfolder, such as Weapons/sub/z.json, without preparing
        // the folder first.
        std::filesystem::create_directories(at.parent_path());
        ASSERT_TRUE(WriteFileAtomic(at, text));
    }
    // The model name serves as a label that shows, after loading, which file an item came from.
    static ordered_json Named(int id, const std::string& model) {
        ordered_json item = ValidItem(id);
        item["equipmentModel"] = model;
        return item;
    }

    ScopedTempDir temp;
};

TEST_F(CatalogueFolderTest, ItemsComeOutSortedByIdWhateverTheFileOrder) {
    // Files named against their ids, enough of them that a missed sort shows.
    constexpr int kFiles = 39;
    for (int i = 0; i < kFiles; ++i) {
        // Padded to two digits so that the names sort as text in the same order as their numbers.
        const std::string file = (i < 10 ? "0" : "") + std::to_string(i);
        // Ids run against the names: file 00 gets 60 + 39 - 1 - 0 = 98 and file 38 gets 60. The
        // item in the subfolder takes 99, the highest id allowed.
        Put("Weapons/" + file + ".json", Named(60 + kFiles - 1 - i, file));
    }
    Put("Weapons/sub/z.json", Named(99, "sub"));

    const EquipmentList list = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::weapons);

    ASSERT_EQ(list.size(), kFiles + 1u);
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. The strict
    // comparison below also rules out equal ids.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        SCOPED_TRACE(list[i]->equipmentModel);
        ASSERT_LT(list[i]->itemId, list[i + 1]->itemId);
    }
    EXPECT_EQ(list.back()->equipmentModel, "sub") << "subfolders are part of the folder";
}

// One id indexes one entry of the profile's level table: a second definition
// of it would buy, level and dress as the first.
TEST_F(CatalogueFolderTest, ASecondFileWithAnItemsIdIsLeftOutAndLogged) {
    Put("Weapons/a.json", Named(62, "First"));
    Put("Weapons/b.json", Named(63, "Other"));
    Put("Weapons/c.json", Named(62, "Second"));
    Put("Weapons/sub/d.json", Named(62, "Third"));

    const EquipmentList list = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::weapons);

    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->equipmentModel, "First") << "the first in path order is kept";
    EXPECT_EQ(list[1]->equipmentModel, "Other");
    for (const char* later : {"Item/Weapons/c", "Item/Weapons/sub/d"}) {
        // Both messages must name file a, the one that was kept, even though d comes after c,
        // which has the same id.
        EXPECT_TRUE(Log::Contains(std::string(later) +
                                  ": field 'itemId' 62 is already used by Item/Weapons/a; it is left out of "
                                  "the catalogue"))
            << later;
    }
}

TEST_F(CatalogueFolderTest, BrokenFilesAndItemsOfAnotherPartAreLeftOutAndLogged) {
    // A valid item in itself; it is refused only because its part does not match the folder it
    // lies in.
    ordered_json helmet = Named(21, "Helmet");
    helmet["equipmentPart"] = "helmet";
    Put("Weapons/good.json", Named(62, "Good"));
    Put("Weapons/helmet.json", helmet);
    // Wrapped in std::string because a bare literal converts equally well to ordered_json, which
    // would make the call to Put ambiguous.
    Put("Weapons/broken.json", std::string("{\"itemId\": 3"));

    const EquipmentList list = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::weapons);

    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->equipmentModel, "Good");
    EXPECT_TRUE(
        Log::Contains("Item/Weapons/helmet: field 'equipmentPart' is \"helmet\" but the file is in "
                      "Item/Weapons"));
    EXPECT_TRUE(Log::Contains("'Item/Weapons/broken' is left out of the catalogue"));
}

TEST_F(CatalogueFolderTest, AnEmptyFolderGivesAnEmptyList) {
    EXPECT_TRUE(EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::weapons).empty());
    // 9 is not a part, and it must give an empty list like a folder with no files.
    EXPECT_TRUE(EquipmentCatalogue::LoadPart(static_cast<EquipmentType::EquipmentPart>(9)).empty());
}

TEST(EquipmentNamesTest, NameTablesReadBothWays) {
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        EXPECT_EQ(EquipmentType::Parse(EquipmentType::Name(part)), part);
    }
    for (Rarity::RarityType rarity : Rarity::kValues) EXPECT_EQ(Rarity::Parse(Rarity::Name(rarity)), rarity);
    // Spelled out because the round trip above would still pass if a name changed in both
    // directions at once, while the data files would no longer be understood.
    EXPECT_EQ(Lock::Name(Lock::LockType::rank), "rank");
    EXPECT_EQ(EquipmentType::Name(EquipmentType::EquipmentPart::weapons), "weapons");
    EXPECT_EQ(Rarity::Name(Rarity::RarityType::legendary), "legendary");
    // The first value past the four parts gives an empty name.
    EXPECT_EQ(EquipmentType::Name(static_cast<EquipmentType::EquipmentPart>(4)), "");
    EXPECT_FALSE(EquipmentType::Parse("Helmet")) << "names are exact";
    EXPECT_EQ(EquipmentCatalogue::Folder(EquipmentType::EquipmentPart::helmet), "Item/Helmet");
    EXPECT_EQ(EquipmentCatalogue::Folder(EquipmentType::EquipmentPart::armor), "Item/Armor");
    EXPECT_EQ(EquipmentCatalogue::Folder(EquipmentType::EquipmentPart::pants), "Item/Pants");
    EXPECT_EQ(EquipmentCatalogue::Folder(EquipmentType::EquipmentPart::weapons), "Item/Weapons");
}

}  // namespace
}  // namespace qm::test
