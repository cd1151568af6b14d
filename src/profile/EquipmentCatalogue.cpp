/*
 * Turns item files into shared equipment definitions, one sorted list per part. LoadPart walks the
 * resources of a part's folder and hands each text to ReadItem, which parses it and lets a
 * FieldReader fill an EquipmentItem member by member. The reader writes into the same
 * EquipmentItemReading that ReadItem returns: a problem withholds the item, a warning does not.
 * ReadItem only reports; LoadPart logs the outcome and decides which items enter the list. Nothing
 * is kept between calls.
 */
#include "profile/EquipmentCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

// Indexed by the numeric value of EquipmentPart, so the order must stay helmet, armor, pants,
// weapons. With two entries swapped, LoadPart would reject the items of both folders as belonging
// to another part.
constexpr std::array<std::string_view, 4> kFolders = {"Item/Helmet", "Item/Armor", "Item/Pants",
                                                      "Item/Weapons"};

// Reads the members of one item object, collecting a line per problem
// instead of stopping at the first, so a designer sees every mistake at once.
class FieldReader {
public:
    // Keeps references and a view, not copies: the parsed object, the source name and the reading
    // must all outlive the reader.
    FieldReader(const ordered_json& object, std::string_view source, EquipmentItemReading& out)
        : object_(object), source_(source), out_(out) {}

    // The getters all look their field up here, so asking for a field is also what marks it as
    // known to ReportUnknownMembers. A null return means the problem is already recorded and the
    // caller has only to return.
    const ordered_json* Member(std::string_view name) {
        seen_.emplace_back(name);
        const auto found = object_.find(std::string(name));
        if (found == object_.end()) {
            Problem(name, "is missing");
            return nullptr;
        }
        return &*found;
    }

    // On failure `into` keeps the value it had, here the default from EquipmentItem, and reading
    // goes on with the next field.
    void Int(std::string_view name, int& into) {
        const ordered_json* value = Member(name);
        if (!value) return;
        if (std::optional<int> number = Json::ToInt(*value))
            into = *number;
        else
            Wrong(name, "an integer", *value);
    }

    void Float(std::string_view name, float& into) {
        const ordered_json* value = Member(name);
        if (!value) return;
        if (value->is_number()) {
            const auto number = value->get<double>();
            // The range is checked while the number is still a double, because converting a value
            // beyond float's range is undefined. 1e39, for example, is a finite double but exceeds
            // the largest float, about 3.4e38.
            if (std::isfinite(number) &&
                std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
                into = static_cast<float>(number);
                return;
            }
        }
        // Reached by a value that is no number as well as by a number that failed the range check.
        Wrong(name, "a number within float range", *value);
    }

    void String(std::string_view name, std::string& into) {
        const ordered_json* value = Member(name);
        if (!value) return;
        if (value->is_string())
            into = value->get<std::string>();
        else
            Wrong(name, "a string", *value);
    }

    // An enumeration written by value name; `parse` is the holder's Parse.
    template <class Enum, class ParseFn, std::size_t N>
    void Name(std::string_view name, Enum& into, ParseFn parse,
              const std::array<std::string_view, N>& names) {
        const ordered_json* value = Member(name);
        if (!value) return;
        if (value->is_string()) {
            // The match is exact, so "Helmet" is refused where "helmet" is accepted.
            if (std::optional<Enum> parsed = parse(value->get<std::string>())) {
                into = *parsed;
                return;
            }
        }
        // Lists the accepted spellings from the holder's own name table, so the message follows
        // the enumeration when a value is added. For a lock it reads: one of "rank".
        std::string expected = "one of";
        for (std::string_view option : names) expected += " \"" + std::string(option) + "\"";
        Wrong(name, expected, *value);
    }

    void Problem(std::string_view field, std::string_view what) {
        out_.problems.push_back(std::string(source_) + ": field '" + std::string(field) + "' " +
                                std::string(what));
    }

    // Must run after the last getter: a member not asked for by then counts as unknown.
    void ReportUnknownMembers() {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) {
                out_.warnings.push_back(std::string(source_) + ": field '" + key +
                                        "' is not part of an item definition and is ignored");
            }
        }
    }

private:
    void Wrong(std::string_view name, std::string_view expected, const ordered_json& found) {
        Problem(name, "should be " + std::string(expected) + ", found " + Json::Dump(found));
    }

    const ordered_json& object_;
    std::string_view source_;
    EquipmentItemReading& out_;
    std::vector<std::string> seen_;
};

}  // namespace

// A negative value turns into a huge index in the cast, so the one comparison covers both ends.
// LoadPart takes the empty view as nothing to load.
std::string_view EquipmentCatalogue::Folder(EquipmentType::EquipmentPart part) {
    const auto index = static_cast<std::size_t>(part);
    return index < kFolders.size() ? kFolders[index] : std::string_view{};
}

EquipmentItemReading EquipmentCatalogue::ReadItem(std::string_view text, std::string_view source) {
    EquipmentItemReading reading;
    std::optional<ordered_json> parsed = Json::Parse(text, source);
    if (!parsed) {
        // Json::Parse has just logged where the text goes wrong.
        const auto& entries = Log::Entries();
        // Takes the newest log entry as the parse error, so nothing may log between Json::Parse
        // and this point.
        reading.problems.push_back(entries.empty() ? std::string(source) + ": not valid JSON"
                                                   : entries.back().message);
        return reading;
    }
    // Text such as [] or 42 is valid JSON but has no named members for the FieldReader to look up.
    if (!parsed->is_object()) {
        reading.problems.push_back(std::string(source) + ": an item is a JSON object, found " +
                                   parsed->type_name());
        return reading;
    }

    EquipmentItem item;
    FieldReader read(*parsed, source, reading);
    read.Int("itemId", item.itemId);
    read.String("spriteItem", item.spriteItem);
    read.Name("equipmentPart", item.equipmentPart, EquipmentType::Parse, EquipmentType::kNames);
    read.Name("rarityType", item.rarityType, Rarity::Parse, Rarity::kNames);
    read.Float("startMaxHp", item.startMaxHp);
    read.Float("startDamage", item.startDamage);
    read.Float("movementSpeed", item.movementSpeed);
    read.Float("attackSpeed", item.attackSpeed);
    read.Float("criticalChance", item.criticalChance);
    read.Float("vampirism", item.vampirism);
    read.Float("chanceBleeding", item.chanceBleeding);
    read.Float("chanceDodge", item.chanceDodge);
    read.Float("regeneration", item.regeneration);
    read.Float("maxHpPerLvl", item.maxHpPerLvl);
    read.Float("damagePerLvl", item.damagePerLvl);
    read.Name("lockType", item.lockType, Lock::Parse, Lock::kNames);
    read.Int("lockId", item.lockId);
    read.Int("price", item.price);
    read.Int("updatePrice", item.updatePrice);
    read.Int("updatePricePerLvl", item.updatePricePerLvl);
    read.String("equipmentModel", item.equipmentModel);
    read.ReportUnknownMembers();

    // A missing or mistyped itemId has left the default 0, which passes this check, so one mistake
    // is not reported twice.
    if (item.itemId < 0 || item.itemId > kMaxItemId) {
        read.Problem("itemId", "is " + std::to_string(item.itemId) + ", outside 0.." +
                                   std::to_string(kMaxItemId) +
                                   " (the profile's item level table has no place for it)");
    }
    // The item is handed over only when complete; a half-filled one never leaves this method.
    if (reading.problems.empty()) reading.item = std::move(item);
    return reading;
}

EquipmentList EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart part) {
    EquipmentList list;
    const std::string_view folder = Folder(part);
    if (folder.empty()) return list;

    // Filled only by items that passed the checks before it, so a rejected file does not reserve
    // its id.
    std::map<int, std::string> owners;  // item id → the file that defined it first
    for (const TextResource& resource : Resources::LoadAll(folder)) {
        EquipmentItemReading reading = ReadItem(resource.text, resource.path);
        for (const std::string& warning : reading.warnings) Log::Warning("EquipmentCatalogue: " + warning);
        if (!reading.item) {
            for (const std::string& problem : reading.problems) Log::Error("EquipmentCatalogue: " + problem);
            Log::Error("EquipmentCatalogue: '" + resource.path + "' is left out of the catalogue");
            continue;
        }
        if (reading.item->equipmentPart != part) {
            Log::Error("EquipmentCatalogue: " + resource.path + ": field 'equipmentPart' is \"" +
                       std::string(EquipmentType::Name(reading.item->equipmentPart)) +
                       "\" but the file is in " + std::string(folder) + "; it is left out of the catalogue");
            continue;
        }
        // emplace leaves an existing entry alone, so the first file keeps the id. If two files
        // both say 7, the second is dropped and the message names the first one's path.
        if (auto [owner, fresh] = owners.emplace(reading.item->itemId, resource.path); !fresh) {
            Log::Error("EquipmentCatalogue: " + resource.path + ": field 'itemId' " +
                       std::to_string(reading.item->itemId) + " is already used by " + owner->second +
                       "; it is left out of the catalogue");
            continue;
        }
        // Moves the item out of the reading, so this has to stay after the checks that still look
        // at its part and id.
        list.push_back(std::make_shared<const EquipmentItem>(std::move(*reading.item)));
    }
    // Resources arrive in path order, which need not be numeric order: compared as text, "10.json"
    // comes before "2.json".
    SortById(list);
    return list;
}

void EquipmentCatalogue::SortById(EquipmentList& list) {
    // Items with equal ids keep their relative order. Lists from LoadPart hold no such pairs, but
    // a list passed in by another caller may.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->itemId < b->itemId; });
}

}  // namespace qm
