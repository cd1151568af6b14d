// One item definition file, read as the catalogue reads it.
//
// Property: an item the reader accepts, written back as an item file, reads
// back unchanged and without a problem or a warning.

#include <string>

#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "profile/EquipmentCatalogue.h"

namespace qm::fuzz {
namespace {

nlohmann::ordered_json Write(const EquipmentItem& item) {
    nlohmann::ordered_json j;
    j["itemId"] = item.itemId;
    j["spriteItem"] = item.spriteItem;
    j["equipmentPart"] = std::string(EquipmentType::Name(item.equipmentPart));
    j["rarityType"] = std::string(Rarity::Name(item.rarityType));
    const std::pair<const char*, float> stats[] = {
        {"startMaxHp", item.startMaxHp},         {"startDamage", item.startDamage},
        {"movementSpeed", item.movementSpeed},   {"attackSpeed", item.attackSpeed},
        {"criticalChance", item.criticalChance}, {"vampirism", item.vampirism},
        {"chanceBleeding", item.chanceBleeding}, {"chanceDodge", item.chanceDodge},
        {"regeneration", item.regeneration},     {"maxHpPerLvl", item.maxHpPerLvl},
        {"damagePerLvl", item.damagePerLvl}};
    for (const auto& [key, value] : stats) j[key] = static_cast<double>(value);
    j["lockType"] = std::string(Lock::Name(item.lockType));
    j["lockId"] = item.lockId;
    j["price"] = item.price;
    j["updatePrice"] = item.updatePrice;
    j["updatePricePerLvl"] = item.updatePricePerLvl;
    j["equipmentModel"] = item.equipmentModel;
    return j;
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const EquipmentItemReading reading =
        EquipmentCatalogue::ReadItem(fuzz::Text(data, size), "Item/Weapons/fuzz");
    QM_FUZZ_CHECK(reading.item.has_value() == reading.problems.empty());
    if (!reading.item) return 0;
    QM_FUZZ_CHECK(reading.item->itemId >= 0 && reading.item->itemId <= EquipmentCatalogue::kMaxItemId);
    // The JSON writer replaces bytes that are not UTF-8, but the reader never accepts them.
    const std::string written = Json::Dump(fuzz::Write(*reading.item));
    const EquipmentItemReading again = EquipmentCatalogue::ReadItem(written, "written");
    QM_FUZZ_CHECK(again.item && again.problems.empty() && again.warnings.empty());
    QM_FUZZ_CHECK(Json::Dump(fuzz::Write(*again.item)) == written);
    return 0;
}
