#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace qm {

/// Reads RIFF/WAVE sound files into clips: integer PCM of 8 bits (unsigned)
/// or 16 bits (signed), or 32-bit IEEE float, mono or stereo, also when the
/// format is written in the extensible form. Chunks other than "fmt " and
/// "data" are skipped. A file that is missing, truncated, of another format
/// or internally inconsistent is logged with its path and the reason, and
/// gives nullptr; nothing is guessed.
class WavFile {
public:
    /// content/<resourcePath>.wav, e.g. "Audio/hit_1". Paths that are empty,
    /// absolute or climb out with ".." are refused (logged). The clip is named
    /// by the resource path.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);

    /// The file at `path`; the clip is named `clipName` (the file's stem when empty).
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path,
                                                     std::string clipName = {});

    /// The clip encoded in `bytes`; `origin` names the source in log lines.
    static std::shared_ptr<const AudioClip> Decode(std::string_view bytes, std::string clipName,
                                                   std::string_view origin);
};

}  // namespace qm
