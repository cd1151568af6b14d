#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"

namespace qm {

/// The save and preferences of a benchmark go to a folder of their own, not
/// the player's; it is removed afterwards.
class BenchData {
public:
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        DataDirectory::SetOverride(path_);
        PlayerPrefs::Unload();
    }
    ~BenchData() {
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchData(const BenchData&) = delete;
    BenchData& operator=(const BenchData&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace qm
