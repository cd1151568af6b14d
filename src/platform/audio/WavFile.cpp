/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip in three layers: Load checks a resource
 * path and makes a file path of it, LoadFile reads that file whole, and Decode parses the bytes.
 * Decode walks the chunk list and converts the samples only after the walk has ended, so the fmt
 * and data chunks may come in either order. The helpers report trouble through a fault string that
 * stays empty while all is well, and Refuse turns a fault into one log line and a null clip.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads low byte first whatever the host's byte order, and needs no alignment. The casts to
// unsigned char keep a byte such as 0xFF from being sign-extended: FF 7F gives 0x7FFF, 32767.
// Nothing is checked here, so the caller must know that at + 1 lies inside the view.
std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    // Low half first: 44 AC 00 00 gives 0xAC44, 44100. The high half is widened before the shift,
    // which would otherwise be done in a signed int.
    return static_cast<std::uint32_t>(ReadU16(bytes, at)) |
           (static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16);
}

struct Format {
    std::uint16_t tag = 0;  // after resolving the extensible form
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// The fmt chunk's fields, or the reason it cannot be used.
std::optional<Format> ReadFormat(std::string_view chunk, std::string& fault) {
    // The reads below reach up to byte 15, so this check must come before them.
    if (chunk.size() < 16) {
        fault = "its fmt chunk has " + std::to_string(chunk.size()) +
                " bytes, fewer than the 16 every format needs";
        return std::nullopt;
    }
    Format format;
    format.tag = ReadU16(chunk, 0);
    format.channels = ReadU16(chunk, 2);
    // A rate above the int range is capped instead of turning negative, so the test for <= 0
    // further down can only meet a true 0.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(chunk, 4), 0x7fffffff));
    format.blockAlign = ReadU16(chunk, 12);
    format.bitsPerSample = ReadU16(chunk, 14);
    if (format.tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are the real tag.
        if (chunk.size() < 40) {
            // The sub-format GUID takes up bytes 24 to 39, hence the 40.
            fault = "its extensible fmt chunk has " + std::to_string(chunk.size()) + " bytes, fewer than 40";
            return std::nullopt;
        }
        format.tag = ReadU16(chunk, 24);
    }
    // Judged after the extensible form is resolved, so both ways of writing a format pass the same
    // tests.
    const bool pcm = format.tag == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    const bool ieee = format.tag == kFormatFloat && format.bitsPerSample == 32;
    if (!pcm && !ieee) {
        fault = "it holds format " + std::to_string(format.tag) + " at " +
                std::to_string(format.bitsPerSample) +
                " bits; only 8- and 16-bit integer PCM (format 1) and 32-bit float (format 3) are read";
    } else if (format.channels != 1 && format.channels != 2) {
        fault = "it has " + std::to_string(format.channels) + " channels; only mono and stereo are read";
    } else if (format.sampleRate <= 0) {
        fault = "its sample rate is 0";
    } else if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        fault = "its block size is " + std::to_string(format.blockAlign) + " bytes, but " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
                " bits make " + std::to_string(format.channels * format.bitsPerSample / 8);
    }
    // The fault string decides, not the branches above, so the caller must pass it in empty.
    if (!fault.empty()) return std::nullopt;
    return format;
}

// Relies on a format that ReadFormat accepted: bytesPerSample is then 1, 2 or 4 and never 0. The
// result counts samples, not frames: 400 bytes of 16-bit stereo give 200 samples, which are 100
// frames. On a fault the result is empty.
std::vector<float> DecodeSamples(std::string_view data, const Format& format, std::string& fault) {
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    std::vector<float> samples(data.size() / bytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t at = i * bytesPerSample;
        float value = 0.0f;
        if (format.tag == kFormatPcm && format.bitsPerSample == 8) {
            // 8-bit WAV is unsigned with its silence at 128.
            value = static_cast<float>(static_cast<int>(static_cast<unsigned char>(data[at])) - 128) / 128.0f;
        } else if (format.tag == kFormatPcm) {
            // Dividing by 32768 takes -32768 to exactly -1 and 32767 to just under 1, so no clamp
            // is needed.
            value = static_cast<float>(static_cast<std::int16_t>(ReadU16(data, at))) / 32768.0f;
        } else {
            value = std::bit_cast<float>(ReadU32(data, at));
            // Tested before the clamp, because a NaN compares false with both bounds and would
            // pass through it unchanged.
            if (!std::isfinite(value)) {
                fault = "sample " + std::to_string(i) + " is not a finite number";
                return {};
            }
            // Float files may go past full scale; clips promise [-1, 1].
            value = std::clamp(value, -1.0f, 1.0f);
        }
        samples[i] = value;
    }
    return samples;
}

std::shared_ptr<const AudioClip> Refuse(std::string_view origin, const std::string& fault) {
    Log::Error("WavFile: '" + std::string(origin) + "' is not a usable WAV file: " + fault);
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> WavFile::Decode(std::string_view bytes, std::string clipName,
                                                 std::string_view origin) {
    // The length is tested first, as substr throws when its start lies past the end. The RIFF size
    // in bytes 4 to 7 is not read; the walk below is bounded by the bytes really there.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Refuse(origin, "it does not start with a RIFF/WAVE header");

    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::string fault;
    std::size_t at = 12;
    // Fewer than 8 bytes at the end cannot hold a chunk header and are ignored. A last chunk of
    // odd length without its padding byte leaves `at` one past the end, which also just ends the
    // loop.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
        // ensures that body is at most bytes.size().
        if (size > bytes.size() - body) {
            return Refuse(origin, "its '" + std::string(id) + "' chunk claims " + std::to_string(size) +
                                      " bytes but only " + std::to_string(bytes.size() - body) +
                                      " follow (a truncated file)");
        }
        const std::string_view chunk = bytes.substr(body, size);
        if (id == "fmt ") {
            if (format) return Refuse(origin, "it has two fmt chunks");
            format = ReadFormat(chunk, fault);
            if (!format) return Refuse(origin, fault);
        } else if (id == "data") {
            if (data) return Refuse(origin, "it has two data chunks");
            data = chunk;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    if (!format) return Refuse(origin, "it has no fmt chunk");
    if (!data) return Refuse(origin, "it has no data chunk");
    if (data->empty()) return Refuse(origin, "its data chunk is empty");
    // blockAlign is at least 1 here, since ReadFormat matched it against the channels and bits.
    // For 16-bit stereo it is 4, so 10 bytes of data leave half a frame over and are refused.
    if (data->size() % static_cast<std::size_t>(format->blockAlign) != 0) {
        return Refuse(origin, "its data chunk of " + std::to_string(data->size()) +
                                  " bytes is not a whole number of " + std::to_string(format->blockAlign) +
                                  "-byte frames");
    }
    std::vector<float> samples = DecodeSamples(*data, *format, fault);
    // The fault string is the signal, not the empty vector; it was still empty before the call
    // because every earlier fault returned.
    if (!fault.empty()) return Refuse(origin, fault);
    auto clip =
        AudioClip::Create(std::move(clipName), std::move(samples), format->channels, format->sampleRate);
    if (!clip) return Refuse(origin, "the clip was refused (see the line above)");
    return clip;
}

std::shared_ptr<const AudioClip> WavFile::LoadFile(const std::filesystem::path& path, std::string clipName) {
    if (clipName.empty()) clipName = path.stem().string();
    // Decode only views these bytes and copies the samples out, so the buffer may go when this
    // function returns.
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) return Refuse(path.string(), "it cannot be read (see the line above)");
    return Decode(*bytes, std::move(clipName), path.string());
}

std::shared_ptr<const AudioClip> WavFile::Load(std::string_view resourcePath) {
    // Doubles as the verdict: a path that passes every test leaves it empty.
    std::string_view reason;
    if (resourcePath.empty())
        reason = "it is empty";
    else if (resourcePath.front() == '/')
        reason = "it is absolute";
    else if (resourcePath.find('\0') != std::string_view::npos)
        reason = "it contains a NUL byte";
    else {
        // Compared part by part, so 'a/../b' is refused while a name that merely contains two
        // dots, such as 'a..b', passes.
        for (const std::filesystem::path& part : std::filesystem::path(resourcePath)) {
            if (part == "..") reason = "it climbs out with '..'";
        }
    }
    if (!reason.empty()) {
        Log::Error("WavFile::Load: refused the path '" + std::string(resourcePath) + "' because " +
                   std::string(reason) + "; resource paths are relative to the content root '" +
                   Resources::ContentRoot().string() + "'");
        return nullptr;
    }
    std::filesystem::path file = Resources::ContentRoot() / resourcePath;
    // Appended rather than set as the extension, so a dot in the name survives: 'hit.1' becomes
    // 'hit.1.wav'.
    file += ".wav";
    return LoadFile(file, std::string(resourcePath));
}

}  // namespace qm
