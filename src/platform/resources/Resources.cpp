/*
 * Turns extensionless resource paths into files under one content root and reads them. Each lookup
 * passes IsInsideRoot first and is then joined to ContentRoot, which gives the override when one
 * is set and otherwise a folder worked out from the executable's location. LoadText and LoadAll
 * both follow the order of kTextExtensions, so they agree on which of several like-named files
 * counts. The override is process-wide state, so it has to be set before the first load that
 * depends on it.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

// Empty means no override. The function-local static is built on first use, so it is ready even
// for calls made during static initialization.
std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

#ifndef QM_INSTALLED_CONTENT
#error "QM_INSTALLED_CONTENT must name the installed content folder relative to the installed executable"
#endif

std::filesystem::path RootForExecutable() {
    std::error_code error;
    // The executable's own file, symbolic links resolved: a link in a folder
    // on the PATH still finds the content installed beside its target.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        Log::Error("Resources: cannot find the executable through /proc/self/exe (" + error.message() +
                   "); looking for content/ in the current folder, or pass --content-dir");
        // A relative path, so it is resolved against the current folder each time it is used.
        return "content";
    }
    if (std::optional<std::filesystem::path> found = Resources::FindContentFor(executable)) return *found;
    const std::filesystem::path beside = executable.parent_path() / "content";
    Log::Error("Resources: no content folder at '" + beside.string() + "' nor at '" +
               (executable.parent_path() / Resources::InstalledContent()).lexically_normal().string() +
               "'; install the game whole, or pass --content-dir");
    return beside;
}

std::string Describe(std::string_view resourcePath) {
    return "'" + std::string(resourcePath) + "' under the content root '" +
           Resources::ContentRoot().string() + "'";
}

// Logs and refuses paths that are empty, absolute or climb out with "..".
bool IsInsideRoot(std::string_view resourcePath, std::string_view caller) {
    std::string_view reason;
    // The empty case must come first, because front() on an empty view is undefined.
    if (resourcePath.empty())
        reason = "it is empty";
    else if (resourcePath.front() == '/')
        reason = "it is absolute";
    else if (resourcePath.find('\0') != std::string_view::npos)
        reason = "it contains a NUL byte";
    else {
        // Whole components are compared, so "a..b" passes, while "a/../b" is refused even though
        // it would end up inside the root.
        for (const std::filesystem::path& part : std::filesystem::path(resourcePath)) {
            if (part == "..") reason = "it climbs out with '..'";
        }
    }
    if (reason.empty()) return true;
    Log::Error("Resources::" + std::string(caller) + ": refused the path '" + std::string(resourcePath) +
               "' because " + std::string(reason) + "; resource paths are relative to the content root '" +
               Resources::ContentRoot().string() + "'");
    return false;
}

// The rank is the index in kTextExtensions: ".xml" gives 0, ".json" 1, ".txt" 2 and anything else
// -1. The match is case-sensitive, so ".XML" gives -1.
int ExtensionRank(const std::filesystem::path& extension) {
    const auto& extensions = Resources::kTextExtensions;
    const auto* found = std::find(std::begin(extensions), std::end(extensions), extension.string());
    return found == std::end(extensions) ? -1 : static_cast<int>(found - std::begin(extensions));
}

}  // namespace

std::filesystem::path Resources::ContentRoot() {
    if (!RootOverride().empty()) return RootOverride();
    // Worked out on the first call that finds no override, then kept, so the search and its error
    // messages happen at most once.
    static const std::filesystem::path forExecutable = RootForExecutable();
    return forExecutable;
}

const std::filesystem::path& Resources::InstalledContent() {
    static const std::filesystem::path installed = QM_INSTALLED_CONTENT;
    return installed;
}

std::optional<std::filesystem::path> Resources::FindContentFor(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / "content", (folder / InstalledContent()).lexically_normal()}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    // Normalizing an empty path leaves it empty, which ContentRoot reads as no override.
    RootOverride() = root.lexically_normal();
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    if (!IsInsideRoot(resourcePath, "LoadText")) return std::nullopt;

    const std::filesystem::path base = ContentRoot() / resourcePath;
    for (std::string_view extension : kTextExtensions) {
        std::filesystem::path file = base;
        // += appends to the file name without replacing anything after a dot: "Maps/v1.2" becomes
        // "Maps/v1.2.xml".
        file += extension;
        // The first existing file settles the result; if reading it fails, later extensions are
        // not tried.
        if (FileExists(file)) return ReadFile(file);
    }
    std::string tried;
    for (std::string_view extension : kTextExtensions)
        tried += (tried.empty() ? "" : ", ") + std::string(extension);
    Log::Error("Resources::LoadText: no file for " + Describe(resourcePath) + " (tried " + tried + ")");
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view resourcePath,
                                                       std::string_view extension) {
    if (!IsInsideRoot(resourcePath, "Locate")) return std::nullopt;
    std::filesystem::path file = ContentRoot() / resourcePath;
    file += extension;
    return file;
}

std::vector<TextResource> Resources::LoadAll(std::string_view folder) {
    if (!IsInsideRoot(folder, "LoadAll")) return {};

    const std::filesystem::path root = ContentRoot();
    const std::filesystem::path start = root / folder;
    std::error_code error;
    if (!std::filesystem::is_directory(start, error)) {
        Log::Error("Resources::LoadAll: no folder " + Describe(folder));
        return {};
    }

    // resource path -> (extension rank, file); the map keeps them sorted.
    std::map<std::string, std::pair<int, std::filesystem::path>> found;
    const std::filesystem::recursive_directory_iterator end;
    // The error_code forms keep a folder that cannot be listed from throwing; the failure ends the
    // loop and is handled after it.
    for (std::filesystem::recursive_directory_iterator entry(start, error); !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& file = entry->path();
        // Kept apart from the walk's own error, so one entry whose kind cannot be told is skipped
        // without ending the walk.
        std::error_code kindError;
        if (file.filename().string().front() == '.') {
            // Has to happen before the next increment, which would otherwise descend into the
            // hidden folder.
            if (entry->is_directory(kindError)) entry.disable_recursion_pending();
            continue;
        }
        const int rank = ExtensionRank(file.extension());
        if (rank < 0 || !entry->is_regular_file(kindError)) continue;

        // Relative to the root and not to the folder asked for, so the resulting path can be
        // handed back to LoadText.
        std::filesystem::path relative = file.lexically_relative(root);
        relative.replace_extension();
        auto [slot, inserted] = found.try_emplace(relative.generic_string(), rank, file);
        // Directory order is unspecified, so the ranks decide: if "a.json" (1) came first, "a.xml"
        // (0) replaces it, while "a.txt" (2) does not.
        if (!inserted && rank < slot->second.first) slot->second = {rank, file};
    }
    if (error) {
        // A listing that broke off midway returns nothing, so callers never take a partial set for
        // the full one.
        Log::Error("Resources::LoadAll: cannot list " + Describe(folder) + ": " + error.message());
        return {};
    }

    std::vector<TextResource> resources;
    resources.reserve(found.size());
    for (auto& [path, rankAndFile] : found) {
        // A file that cannot be read is logged by ReadFile and left out; the others are still
        // returned.
        if (std::optional<std::string> text = ReadFile(rankAndFile.second)) {
            resources.push_back({path, std::move(*text)});
        }
    }
    return resources;
}

}  // namespace qm
