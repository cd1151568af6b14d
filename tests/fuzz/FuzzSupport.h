#pragma once

// What every fuzz target shares: a quiet log, a scratch folder on memory
// when the machine has one, and the check that ends a run on a broken property.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace qm::fuzz {

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    for (const LogEntry& entry : Log::Entries()) std::fprintf(stderr, "  log: %s\n", entry.message.c_str());
    std::abort();
}

/// Ends the run (libFuzzer keeps the input) when `condition` is false.
#define QM_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::qm::fuzz::Broken(#condition, __FILE__, __LINE__))

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Called first for every input: the log is emptied and kept off stderr.
inline void StartInput() {
    static const bool quiet = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    Log::Clear();
}

/// A folder of this process, removed when it ends: under $QM_FUZZ_SCRATCH,
/// else on /dev/shm where there is one, since the save's writes flush to disk.
class Scratch {
public:
    static const std::filesystem::path& Root() {
        static Scratch scratch;
        return scratch.root_;
    }
    /// `Root()/name`, emptied.
    static std::filesystem::path Fresh(const std::string& name) {
        const std::filesystem::path folder = Root() / name;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    Scratch() {
        std::error_code error;
        const char* chosen = std::getenv("QM_FUZZ_SCRATCH");  // scripts/fuzz.sh gives one it cleans
        const std::filesystem::path base =
            chosen != nullptr && chosen[0] != '\0'             ? std::filesystem::path(chosen)
            : std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qm-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_;
};

/// Names in `folder`, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qm::fuzz
