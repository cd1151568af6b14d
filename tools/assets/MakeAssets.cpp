// Makes the game's pictures and sounds: the "GUI" and "Icons" atlases with
// their indexes and the game's own icon (Quillmarsh.png, installed for the
// desktop) into <content>/UI/, and the sound clips into <content>/Audio/.
// Everything is drawn and synthesised here, the same bytes on every run.
//
// Usage: make_assets CONTENT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "AppIcon.h"
#include "Pictures.h"
#include "Sounds.h"

namespace fs = std::filesystem;

namespace {

// The icon names the item definitions ask for ("spriteItem"), sorted.
std::vector<std::string> ItemSprites(const fs::path& content) {
    std::set<std::string> names;
    const fs::path items = content / "Item";
    if (!fs::exists(items)) return {};
    const std::regex field("\"spriteItem\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(items)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), field), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return {names.begin(), names.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets CONTENT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    std::error_code error;
    fs::create_directories(content / "UI", error);
    fs::create_directories(content / "Audio", error);
    if (error) {
        std::fprintf(stderr, "make_assets: cannot make folders in %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    const std::string ui = (content / "UI").string();
    if (!qm::tools::MakeGuiAtlas().Write(ui, 1024, 1024)) return 1;
    const auto items = ItemSprites(content);
    if (!qm::tools::MakeIconAtlas(items).Write(ui, 2048, 1024)) return 1;
    if (!qm::WritePng(qm::tools::MakeAppIcon(), (content / "UI" / "Quillmarsh.png").string())) return 1;
    int clips = 0;
    for (const auto& sound : qm::tools::MakeSounds()) {
        const std::string path = (content / "Audio" / (sound.name + ".wav")).string();
        if (!qm::tools::WriteWav(sound, path)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return 1;
        }
        ++clips;
    }
    std::printf("make_assets: GUI and Icons atlases (%zu item icons) and %d sound clips in %s\n",
                items.size(), clips, argv[1]);
    return 0;
}
