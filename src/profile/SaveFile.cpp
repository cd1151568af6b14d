/*
 * Turns the profile record into JSON text and back, working on strings only; no file is opened
 * here. Write lays the members out in a fixed order. Read first settles whether the text is a JSON
 * object at all, then pulls the members one after another through a single MemberReader, which
 * hands back what is usable and notes the names of the rest in Reading::repaired. A bad member
 * thus costs only itself. Gaps are left empty for the caller to fill, except in the level table,
 * which is completed here from FirstRunItemLvl.
 */
#include "profile/SaveFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

// A float goes into the file by its shortest round-trip text, so 0.7 is saved
// as 0.7 rather than the double 0.699999988079071 that the float widens to,
// and reads back as the very same float.
double ForJson(float value) {
    // Infinities and NaN have no JSON number form, so they skip the text round trip.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

bool IsItemId(int id) { return id >= 0 && id < PlayerProfile::kItemCount; }

// The byte length of the first `limit` characters of valid UTF-8 `text`
// (its whole length when it has no more).
std::size_t CharactersPrefix(std::string_view text, int limit) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) are not counted, so the cut falls on the first byte of a
        // character and never splits one. With limit 2, "aЖb" counts 'a' at byte 0 and 'Ж' at byte
        // 1, skips byte 2 and returns 3 at 'b'.
        if ((byte & 0xC0) != 0x80 && characters++ == limit) return i;
    }
    return text.size();
}

// Typed access to one parsed object. It keeps references to the object and to the repaired list,
// so both must outlive it. Names are appended as members are asked for, which makes the order of
// the calls the order of the list.
class MemberReader {
public:
    MemberReader(const ordered_json& object, std::vector<std::string>& repaired)
        : object_(object), repaired_(repaired) {}

    // The member if present, else noted as repaired.
    const ordered_json* Find(const char* key) {
        const auto found = object_.find(key);
        if (found == object_.end()) {
            repaired_.emplace_back(key);
            return nullptr;
        }
        return &*found;
    }

    // Both bounds are inclusive. A number outside them is dropped, not clamped. A missing member
    // was already noted by Find, so the early return avoids naming it twice.
    std::optional<int> Int(const char* key, int min, int max) {
        const ordered_json* value = Find(key);
        if (!value) return std::nullopt;
        std::optional<int> number = Json::ToInt(*value);
        if (number && *number >= min && *number <= max) return number;
        repaired_.emplace_back(key);
        return std::nullopt;
    }

    std::optional<std::string> String(const char* key) {
        const ordered_json* value = Find(key);
        if (!value) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        repaired_.emplace_back(key);
        return std::nullopt;
    }

    // Unlike Int, a number out of range is still used: 1.5 comes back as 1.0 and -0.2 as 0.0, with
    // the member noted as repaired. Only a missing member or a non-number gives nothing.
    std::optional<float> Volume(const char* key) {
        const ordered_json* value = Find(key);
        if (!value) return std::nullopt;
        if (!value->is_number()) {
            repaired_.emplace_back(key);
            return std::nullopt;
        }
        const double number = value->get<double>();
        if (number >= 0.0 && number <= 1.0) return static_cast<float>(number);
        repaired_.emplace_back(key);
        return static_cast<float>(std::clamp(number, 0.0, 1.0));
    }

    // The first-run levels go in before anything is read, so every early return and every skipped
    // entry leaves a usable value behind.
    void LevelTable(const char* key, PlayerProfile::LevelTable& table) {
        for (int id = 0; id < PlayerProfile::kItemCount; ++id)
            table[static_cast<std::size_t>(id)] = SaveFile::FirstRunItemLvl(id);
        const ordered_json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) {
            repaired_.emplace_back(key);
            return;
        }
        // A table of the wrong length is reported even if its entries are good. With 98 entries,
        // items 98 and 99 keep their first-run level; with 120, the last 20 are ignored.
        bool whole = value->size() == table.size();
        const std::size_t count = std::min(value->size(), table.size());
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<int> level = Json::ToInt((*value)[i]);
            if (level && *level >= 0)
                table[i] = *level;
            else
                whole = false;
        }
        if (!whole) repaired_.emplace_back(key);
    }

private:
    const ordered_json& object_;
    std::vector<std::string>& repaired_;
};

}  // namespace

std::string SaveFile::Write(const PlayerProfile::Save& save) {
    ordered_json table = ordered_json::array();
    for (int level : save.upgradeItemLvl) table.push_back(level);

    // ordered_json keeps insertion order, so the order of these assignments is the order in the
    // file and has to follow the fields of Save.
    ordered_json object = ordered_json::object();
    object["name"] = save.name;
    object["language"] = save.language;
    object["coins"] = save.coins;
    object["diamonds"] = save.diamonds;
    object["accountLevel"] = save.accountLevel;
    object["currentAccountLevelExp"] = save.currentAccountLevelExp;
    object["equipmentHelmet"] = save.equipmentHelmet;
    object["equipmentArmor"] = save.equipmentArmor;
    object["equipmentPants"] = save.equipmentPants;
    object["equipmentWeapons"] = save.equipmentWeapons;
    object["upgradeItemLvl"] = std::move(table);
    object["musicVolume"] = ForJson(save.musicVolume);
    object["effectsVolume"] = ForJson(save.effectsVolume);
    return Json::Dump(object);
}

// Only text that is no JSON object yields nothing; past that check a Reading is returned however
// many members were bad.
std::optional<SaveFile::Reading> SaveFile::Read(std::string_view text, std::string_view source) {
    std::optional<ordered_json> parsed = Json::Parse(text, source);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        Log::Error(std::string(source) + ": a save is a JSON object, found " + parsed->type_name());
        return std::nullopt;
    }

    Reading reading;
    MemberReader read(*parsed, reading.repaired);
    reading.name = read.String("name");
    // A name longer than the rename field allows came from outside the game;
    // the game keeps what the field would have kept.
    if (reading.name) {
        // A cut name still counts as usable: it is logged but not added to the repaired list.
        const std::size_t kept = CharactersPrefix(*reading.name, PlayerProfile::kNameCharacterLimit);
        if (kept < reading.name->size()) {
            Log::Error(std::string(source) + ": the name is longer than " +
                       std::to_string(PlayerProfile::kNameCharacterLimit) + " characters (" +
                       std::to_string(reading.name->size()) + " bytes); only its first " +
                       std::to_string(PlayerProfile::kNameCharacterLimit) + " are kept");
            reading.name->resize(kept);
        }
    }
    reading.language = read.String("language");
    // A string other than the two codes is discarded like a wrong type. Noting it before the next
    // member is read keeps the repaired list in file order.
    if (reading.language && *reading.language != "RU" && *reading.language != "EN") {
        reading.language.reset();
        reading.repaired.emplace_back("language");
    }
    // Written as a subtraction because 2147483648 does not fit an int literal.
    constexpr int kIntMin = -2147483647 - 1;
    constexpr int kIntMax = 2147483647;
    reading.coins = read.Int("coins", kIntMin, kIntMax);
    reading.diamonds = read.Int("diamonds", kIntMin, kIntMax);
    // The upper bound is 42949672: times 50 that is 2147483600, while one level more would give
    // 2147483650 and overflow.
    reading.accountLevel = read.Int("accountLevel", 1, kMaxAccountLevel);
    reading.currentAccountLevelExp = read.Int("currentAccountLevelExp", kIntMin, kIntMax);
    // The bounds keep a worn id within the indexes of the level table.
    reading.equipmentHelmet = read.Int("equipmentHelmet", 0, PlayerProfile::kItemCount - 1);
    reading.equipmentArmor = read.Int("equipmentArmor", 0, PlayerProfile::kItemCount - 1);
    reading.equipmentPants = read.Int("equipmentPants", 0, PlayerProfile::kItemCount - 1);
    reading.equipmentWeapons = read.Int("equipmentWeapons", 0, PlayerProfile::kItemCount - 1);
    read.LevelTable("upgradeItemLvl", reading.upgradeItemLvl);
    reading.musicVolume = read.Volume("musicVolume");
    reading.effectsVolume = read.Volume("effectsVolume");
    return reading;
}

// Ids 0, 20, 40 and 60 give 1. An id outside the table gives 0 without a log entry.
int SaveFile::FirstRunItemLvl(int itemId) {
    if (!IsItemId(itemId)) return 0;
    const bool starting = itemId == PlayerProfile::kStartHelmetId || itemId == PlayerProfile::kStartArmorId ||
                          itemId == PlayerProfile::kStartPantsId || itemId == PlayerProfile::kStartWeaponsId;
    return starting ? 1 : 0;
}

}  // namespace qm
