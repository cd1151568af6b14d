#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// One text file read from content/.
struct TextResource {
    std::string path;  ///< resource path: relative to the content root, '/'-separated, no extension
    std::string text;
};

/// The documents and definitions under content/. A resource path names a file
/// relative to the content root without its extension: "XML/MainConfigs" is
/// content/XML/MainConfigs.xml. Paths must stay inside the root: absolute
/// paths and ".." parts are refused (logged), so a definition can never make
/// the game read an arbitrary file.
class Resources {
public:
    /// Text extensions, in the order they are tried; the first file found wins.
    static constexpr std::string_view kTextExtensions[] = {".xml", ".json", ".txt"};

    /// The content folder found for the running executable (FindContentFor),
    /// unless SetContentRoot chose another. When none is found the folder
    /// beside the executable is named (logged once), so errors say where
    /// content was looked for.
    static std::filesystem::path ContentRoot();
    /// Where the content lies for an executable at `executable`: the folder
    /// "content" beside it (the build tree, a copy carried anywhere), else the
    /// installed place, kInstalledContent from the executable's folder
    /// (bin/quillmarsh reads share/quillmarsh/content). nullopt when neither is a folder.
    static std::optional<std::filesystem::path> FindContentFor(const std::filesystem::path& executable);
    /// The installed content folder relative to the installed executable's folder.
    static const std::filesystem::path& InstalledContent();
    /// Reads content from `root` instead (the app's --content-dir); empty goes
    /// back to the folder beside the executable.
    static void SetContentRoot(const std::filesystem::path& root);

    /// The text of one resource. Missing or unreadable files and refused paths
    /// are logged with the path and the content root.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    /// The file of a resource kept in a binary format (".glb" models): the
    /// path under the content root, or nothing (logged) for a refused path.
    /// Whether the file exists is the caller's to find out.
    static std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                                       std::string_view extension);

    /// Every text resource under `folder`, its subfolders included (so "Item"
    /// gives every part's items), sorted by resource path in byte order, so
    /// every machine sees the same order. Hidden files (".keep", editor swap
    /// files) and files without a text extension are skipped; when two files
    /// differ only by extension, the one LoadText would read is kept. A missing
    /// folder is logged and gives nothing; an empty one quietly gives nothing.
    static std::vector<TextResource> LoadAll(std::string_view folder);
};

}  // namespace qm
