#include "platform/storage/PlayerPrefs.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

struct PrefsState {
    bool loaded = false;
    std::filesystem::path directory;  ///< the data directory the values came from
    ordered_json values = ordered_json::object();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Keeps a damaged file for a human to inspect instead of overwriting it with
// the next change.
void SetAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = SetAsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::Error("PlayerPrefs: cannot move the damaged '" + file.string() + "' aside: " + error.message());
    } else {
        Log::Error("PlayerPrefs: the damaged preferences were kept as '" + aside.string() +
                   "'; starting empty");
    }
}

ordered_json ReadValues(const std::filesystem::path& file) {
    RemoveStaleTemporaries(file);  // left by writes killed before their rename
    if (!FileExists(file)) return ordered_json::object();

    std::optional<std::string> text = ReadFile(file);
    if (!text) return ordered_json::object();  // unreadable, not damaged: leave it for the next run

    std::optional<ordered_json> values = Json::Parse(*text, file.string());
    if (values && values->is_object()) return std::move(*values);

    if (values) {
        Log::Error("PlayerPrefs: '" + file.string() + "' holds " + values->type_name() +
                   " where an object of key/value pairs was expected");
    }
    SetAside(file);
    return ordered_json::object();
}

// The store as it stands for the current data directory, reloaded if the
// directory has changed since it was read.
PrefsState& Current() {
    PrefsState& state = State();
    std::filesystem::path directory = DataDirectory::Path();
    if (!state.loaded || directory != state.directory) {
        state.values =
            directory.empty() ? ordered_json::object() : ReadValues(directory / PlayerPrefs::kFileName);
        state.directory = std::move(directory);
        state.loaded = true;
    }
    return state;
}

void Write(const PrefsState& state) {
    if (state.directory.empty() || !DataDirectory::Ensure()) {
        Log::Error("PlayerPrefs: the preferences are not saved; no usable data directory");
        return;
    }
    WriteFileAtomic(state.directory / PlayerPrefs::kFileName, Json::Dump(state.values));
}

const ordered_json* Find(const std::string& key) {
    const ordered_json& values = Current().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsState& state = Current();
    state.values[key] = value;
    Write(state);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // Quiet on purpose: the same key may be read every frame, and a hand-edited
    // file with a wrong kind simply reads as unset.
    const ordered_json* value = Find(key);
    return value != nullptr ? Json::ToInt(*value).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, std::string value) {
    PrefsState& state = Current();
    state.values[key] = std::move(value);
    Write(state);
}

std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue) {
    const ordered_json* value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::move(defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = Current();
    state.values.erase(key);
    Write(state);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Current();
    state.values = ordered_json::object();
    Write(state);
}

void PlayerPrefs::Save() { Write(Current()); }

void PlayerPrefs::Unload() {
    PrefsState& state = State();
    state.loaded = false;
    state.directory.clear();
    state.values = ordered_json::object();
}

}  // namespace qm
