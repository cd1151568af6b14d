#pragma once

#include <string>

namespace qm {

/// Small named settings that survive a restart: sound volumes, the chosen
/// language, tutorial flags. Integers and texts are separate kinds: asking for
/// an integer under a key that holds text gives the default, and the reverse.
///
/// The values live in "Preferences.json" in the data directory, read on first
/// use and read again whenever the data directory changes. Every Set and Delete
/// rewrites that file atomically before returning, so a crash loses nothing
/// that was set. If a write fails (logged), the value still holds for this run
/// and the next change writes everything again.
///
/// A damaged file is logged, moved aside as "Preferences.json.corrupt-<UTC
/// time>" for a human to look at, and the store starts empty.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "Preferences.json";

    static void SetInt(const std::string& key, int value);
    /// `defaultValue` when the key is absent or holds text.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetString(const std::string& key, std::string value);
    /// `defaultValue` when the key is absent or holds an integer.
    static std::string GetString(const std::string& key, std::string defaultValue = "");
    /// Whether the key holds a value of any kind.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the file now. Changes are already saved as they happen; this is
    /// for callers that want to be explicit at a checkpoint.
    static void Save();

    /// Forgets the values in memory, as a restart would: the next call reads
    /// the file again. Tests use it after pointing the data directory elsewhere.
    static void Unload();
};

}  // namespace qm
