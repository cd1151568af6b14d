// Writes the game's music: the themes' scores as MIDI files, and those files
// rendered with FluidSynth and the General MIDI bank into looping WAV clips.
// The same bytes on every run. tools/make-music.sh runs both steps.
//
// Usage:
//   make_music compose SCORE_DIR
//       SCORE_DIR/<theme>.mid for every theme (menu, battle)
//   make_music render IN.mid OUT.wav [--soundfont FILE] [--rate HZ] [--cut]
//       one score into a clip that loops at the score's end; --cut leaves
//       the ring after the end out, as a plain render would (to compare seams)

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "music/LoopRenderer.h"
#include "music/MidiFile.h"
#include "music/Themes.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: make_music compose SCORE_DIR\n"
                 "       make_music render IN.mid OUT.wav [--soundfont FILE] [--rate HZ] [--cut]\n");
    return 2;
}

int Compose(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    for (const qm::tools::Theme& theme : qm::tools::Themes()) {
        if (!theme.score.errors().empty()) {
            for (const std::string& e : theme.score.errors())
                std::fprintf(stderr, "make_music: %s: %s\n", theme.name.c_str(), e.c_str());
            return 1;
        }
        const fs::path path = folder / (theme.name + ".mid");
        const std::string bytes = qm::tools::WriteMidi(theme.score.Song());
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_music: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("make_music: %s (%zu bytes)\n", path.c_str(), bytes.size());
    }
    return 0;
}

int Render(const fs::path& in, const fs::path& out, const qm::tools::RenderSettings& settings) {
    std::ifstream file(in, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "make_music: cannot read %s\n", in.c_str());
        return 1;
    }
    std::string error;
    const auto song = qm::tools::ReadMidi(bytes.str(), error);
    if (!song) {
        std::fprintf(stderr, "make_music: %s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    qm::tools::RenderFigures figures;
    const auto pcm = qm::tools::RenderLoop(*song, settings, error, &figures);
    if (!pcm) {
        std::fprintf(stderr, "make_music: %s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    if (!qm::tools::WriteStereoWav(*pcm, out.string())) {
        std::fprintf(stderr, "make_music: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf(
        "make_music: %s: %.1f s loop (+%.1f s ring %s) at %d Hz, rendered in %.2f s (%.0fx real time) "
        "after %.2f s loading the bank\n",
        out.c_str(), figures.musicSeconds, figures.tailSeconds, settings.foldTail ? "folded in" : "cut off",
        settings.sampleRate, figures.renderSeconds,
        (figures.musicSeconds + figures.tailSeconds) / std::max(figures.renderSeconds, 1e-9),
        figures.loadSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "compose") == 0) return Compose(argv[2]);
    if (argc < 4 || std::strcmp(argv[1], "render") != 0) return Usage();
    qm::tools::RenderSettings settings;
    for (int i = 4; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--cut") == 0) {
            settings.foldTail = false;
            --i;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        if (std::strcmp(argv[i], "--soundfont") == 0) {
            settings.soundfont = argv[i + 1];
        } else if (std::strcmp(argv[i], "--rate") == 0) {
            settings.sampleRate = std::atoi(argv[i + 1]);
        } else {
            return Usage();
        }
    }
    return Render(argv[2], argv[3], settings);
}
