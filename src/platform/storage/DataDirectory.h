#pragma once

#include <filesystem>

namespace qm {

/// Where the game keeps what must survive a restart: the save file and the
/// preference store. The folder is `$XDG_DATA_HOME/quillmarsh`, by default
/// `~/.local/share/quillmarsh`, unless the app set an override from `--data-dir`.
class DataDirectory {
public:
    /// The folder in use. Read from the environment on every call, so a change
    /// of XDG_DATA_HOME or HOME is seen at once. Empty only if no home folder
    /// can be found at all (logged).
    static std::filesystem::path Path();

    /// Makes sure the folder exists, creating parents as needed. Logs and
    /// returns false if it cannot be created or is not a directory.
    static bool Ensure();

    /// Uses `path` instead of the XDG location (made absolute against the
    /// current folder now, so a later chdir does not move it). An empty path
    /// removes the override.
    static void SetOverride(const std::filesystem::path& path);
};

}  // namespace qm
