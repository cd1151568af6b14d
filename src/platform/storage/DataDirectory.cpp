#include "platform/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace qm {
namespace {

constexpr const char* kFolderName = "quillmarsh";

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    // A service or a stripped environment may have no HOME; the password
    // database still knows the user's folder.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    if (!Override().empty()) return Override();

    // The XDG base directory rules say a relative XDG_DATA_HOME is invalid
    // and must be ignored.
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / kFolderName;
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        Log::Error(
            "DataDirectory: neither XDG_DATA_HOME nor HOME is set and the user has no home folder; "
            "start the game with --data-dir <folder>");
        return {};
    }
    return home / ".local" / "share" / kFolderName;
}

bool DataDirectory::Ensure() {
    const std::filesystem::path path = Path();
    if (path.empty()) return false;

    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Error("DataDirectory: cannot create '" + path.string() + "': " + error.message());
        return false;
    }
    // create_directories reports success when the name already exists as a file.
    if (!std::filesystem::is_directory(path, error)) {
        Log::Error("DataDirectory: '" + path.string() + "' exists but is not a directory");
        return false;
    }
    return true;
}

void DataDirectory::SetOverride(const std::filesystem::path& path) {
    if (path.empty()) {
        Override().clear();
        return;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    Override() = error ? path : absolute.lexically_normal();
}

}  // namespace qm
