// A sound file, decoded as clips are.
//
// Property: a clip the decoder accepts, written back as a 32-bit float WAVE
// file, decodes to the very same samples, channels and rate.

#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/WavFile.h"

namespace qm::fuzz {
namespace {

// Builds a WAVE file from a decoded clip and decodes it again, so the decoder is checked against
// its own result. The input goes through Decode to a clip, through Write to new bytes, and through
// Decode once more; a refused input ends the run before anything is written. Put lays out each
// header number low byte first, so 0x1234 in two bytes becomes 34 12.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Write(const AudioClip& clip) {
    const std::span<const float> samples = clip.samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes. Two samples give 4 + 8 + 16 + 8 + 8 = 44.
    Put(out, 4 + 8 + 16 + 8 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 3, 2);  // IEEE float
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 4, 4);
    Put(out, channels * 4, 2);
    Put(out, 32, 2);
    out += "data";
    Put(out, dataBytes, 4);
    out.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return out;
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::shared_ptr<const AudioClip> clip = WavFile::Decode(fuzz::Text(data, size), "fuzz", "fuzz");
    if (!clip) return 0;
    QM_FUZZ_CHECK(clip->frames() > 0 && (clip->channels() == 1 || clip->channels() == 2) &&
                  clip->sampleRate() > 0);
    const std::shared_ptr<const AudioClip> again = WavFile::Decode(fuzz::Write(*clip), "written", "written");
    QM_FUZZ_CHECK(again != nullptr);
    QM_FUZZ_CHECK(again->channels() == clip->channels() && again->sampleRate() == clip->sampleRate());
    QM_FUZZ_CHECK(again->samples().size() == clip->samples().size());
    // Bits are compared, not values: with == a NaN sample would differ from itself and -0 would
    // pass for 0.
    QM_FUZZ_CHECK(std::memcmp(again->samples().data(), clip->samples().data(),
                              clip->samples().size() * sizeof(float)) == 0);
    return 0;
}
