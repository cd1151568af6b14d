// Makes the pictures the arena is dressed in: content/Textures/ArenaFloor.png,
// ArenaWall.png and MarshGround.png. Everything is drawn here from tiled
// noise and a laid-out masonry, the same bytes on every run.
//
// Usage: make_textures CONTENT_DIR

#include <cstdio>
#include <filesystem>

#include "Surfaces.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures CONTENT_DIR\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "Textures";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_textures: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    // 512 pixels over 7 units of floor is about 73 pixels a unit: sharp at
    // the battle camera's distance, and little to sample on a software rasteriser.
    const struct {
        const char* name;
        qm::Bitmap picture;
    } pictures[] = {{"ArenaFloor", qm::tools::MakeArenaFloor(512)},
                    {"ArenaWall", qm::tools::MakeArenaWall(512)},
                    {"MarshGround", qm::tools::MakeMarshGround(512)}};
    for (const auto& p : pictures) {
        if (!qm::WritePng(p.picture, (folder / (std::string(p.name) + ".png")).string())) return 1;
    }
    std::printf("make_textures: %zu pictures in %s\n", std::size(pictures), folder.c_str());
    return 0;
}
