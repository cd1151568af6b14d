/*
 * Keeps the best battle numbers of each mode in a JSON file. Nothing is cached between calls:
 * Submit checks its input, loads the file, raises the records of one mode and writes the whole set
 * back. Load turns whatever it finds into usable records, and Write needs a data directory.
 */
#include "profile/BattleRecords.h"

#include <climits>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBattles = "battles";
constexpr const char* kLongest = "longestBattleSeconds";
constexpr const char* kKills = "mostKills";
constexpr const char* kLevel = "highestLevel";

// A count or a record read back: negative or non-finite values are no record.
int Count(const nlohmann::ordered_json& object, const char* key, const std::string& source) {
    // A missing or unusable member has no value and becomes 0, the same as a mode never played.
    const int value = Json::GetInt(object, key, source).value_or(0);
    return value < 0 ? 0 : value;
}

float Seconds(const nlohmann::ordered_json& object, const char* key, const std::string& source) {
    const float value = Json::GetFloat(object, key, source).value_or(0.0f);
    // The finite check keeps out infinity, which would pass the comparison and could never be
    // beaten.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

fs::path BattleRecords::Path() {
    const fs::path directory = DataDirectory::Path();
    return directory.empty() ? fs::path{} : directory / kFileName;
}

BattleRecords BattleRecords::Load() {
    BattleRecords records;
    const fs::path path = Path();
    if (path.empty() || !FileExists(path)) return records;
    const std::optional<std::string> text = ReadFile(path);
    std::optional<nlohmann::ordered_json> json = text ? Json::Parse(*text, path.string()) : std::nullopt;
    // Unreadable text, invalid JSON and a top level that is not an object all end here. Moving the
    // file aside frees its name, so the next Write does not overwrite the old contents.
    if (!json || !json->is_object()) {
        const fs::path aside = SetAsideName(path);
        std::error_code error;
        fs::rename(path, aside, error);
        Log::Error("BattleRecords: '" + path.string() + "' cannot be read; " +
                   (error ? "it stays where it is" : "it was kept as '" + aside.string() + "'") +
                   " and the records start anew");
        return records;
    }
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        const nlohmann::ordered_json* mode = Json::GetObject(*json, kModeNames[i], path.string());
        // The mode keeps its default zeros; the other mode is still read.
        if (!mode) continue;
        const std::string source = path.string() + " " + std::string(kModeNames[i]);
        records.modes[i] = {Count(*mode, kBattles, source), Seconds(*mode, kLongest, source),
                            Count(*mode, kKills, source), Count(*mode, kLevel, source)};
    }
    return records;
}

void BattleRecords::Submit(int mode, float seconds, int kills, int level) {
    if (mode < 0 || mode >= static_cast<int>(kModeNames.size()) || !std::isfinite(seconds) ||
        seconds < 0.0f || kills < 0 || level < 0) {
        Log::Error("BattleRecords: battle of mode " + std::to_string(mode) + " (" + std::to_string(seconds) +
                   " s, " + std::to_string(kills) + " kills, level " + std::to_string(level) +
                   ") not counted: modes are 0 and 1 and the numbers cannot be negative");
        return;
    }
    // Loading first carries the other mode's records over, because Write replaces the whole file.
    // With 3 battles, 212.5 s, 14 kills and level 6 stored, a battle of 200 s, 20 kills and level
    // 6 gives 4, 212.5, 20 and 6.
    BattleRecords records = Load();
    Mode& best = records.modes[static_cast<std::size_t>(mode)];
    // Stops at the largest int, as signed overflow is undefined.
    if (best.battles < INT_MAX) ++best.battles;
    if (seconds > best.longestBattleSeconds) best.longestBattleSeconds = seconds;
    if (kills > best.mostKills) best.mostKills = kills;
    if (level > best.highestLevel) best.highestLevel = level;
    records.Write();
}

bool BattleRecords::Write() const {
    const fs::path path = Path();
    if (path.empty() || !DataDirectory::Ensure()) {
        Log::Error("BattleRecords: no data directory; the records are not kept");
        return false;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        const Mode& mode = modes[i];
        // The JSON library reads a list of pairs that each begin with a string as an object, not
        // as an array.
        json[std::string(kModeNames[i])] = {{kBattles, mode.battles},
                                            {kLongest, mode.longestBattleSeconds},
                                            {kKills, mode.mostKills},
                                            {kLevel, mode.highestLevel}};
    }
    return WriteFileAtomic(path, Json::Dump(json));
}

}  // namespace qm
