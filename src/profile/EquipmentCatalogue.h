#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/EquipmentItem.h"

namespace qm {

/// One part's list of definitions, sorted by itemId. Definitions are shared:
/// the lists of several scenes and the profile's equipped references may
/// hold the same one.
using EquipmentList = std::vector<std::shared_ptr<const EquipmentItem>>;

/// What reading one item file gave: the definition when every field was
/// usable, and a line for each problem, naming the file and the field.
struct EquipmentItemReading {
    std::optional<EquipmentItem> item;
    std::vector<std::string> problems;  ///< the item is rejected when any is present
    std::vector<std::string> warnings;  ///< members the format does not know (a typo, most often)
};

/// The catalogue on disk: one JSON object per item under content/Item/<Part>/,
/// members named as EquipmentItem's fields, enumerations by value name:
///
///     {"itemId": 0, "spriteItem": "item_armor_padded_jacket", "equipmentPart": "armor",
///      "rarityType": "normal", "startMaxHp": 40, ..., "lockType": "rank", "lockId": 1,
///      "price": 150, "updatePrice": 50, "updatePricePerLvl": 100,
///      "equipmentModel": "Armor_PaddedJacket"}
class EquipmentCatalogue {
public:
    /// Item ids index the profile's 100-entry level table.
    static constexpr int kMaxItemId = 99;

    /// The resource folder of a part: "Item/Helmet", "Item/Armor", "Item/Pants", "Item/Weapons".
    static std::string_view Folder(EquipmentType::EquipmentPart part);

    /// Reads one item file. `source` names it in the problems. An id outside
    /// 0..99 is a problem: such an item would have no place in the level table.
    static EquipmentItemReading ReadItem(std::string_view text, std::string_view source);

    /// Every usable definition under the part's folder, sorted by itemId.
    /// Files that cannot be read, items of another part than the folder's and
    /// a second item with an id already defined (files are read in path order)
    /// are logged and left out; an empty folder gives an empty list.
    static EquipmentList LoadPart(EquipmentType::EquipmentPart part);

    /// Stable sort by itemId.
    static void SortById(EquipmentList& list);
};

}  // namespace qm
