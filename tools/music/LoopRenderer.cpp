/*
 * Renders a MIDI song through FluidSynth into a stereo loop and writes such a loop as a 16-bit
 * WAV. RenderLoop opens a synthesiser, then alternates between rendering up to an event's frame
 * and applying the event; the length of the buffer is the only clock. What still sounds after the
 * end goes into a second buffer, which can be folded back over the start so the loop joins up.
 * Levelling comes last, because folding can raise the peak. Failures come back as an empty result
 * with the reason in `error`.
 */
#include "LoopRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

namespace qm::tools {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Quiet below this peak over a whole block: −80 dB.
constexpr float kSilence = 1e-4f;
// The ring is over after this long of quiet with no voice left, seconds.
constexpr double kQuietSeconds = 0.5;
// Also the step in which RenderRing measures quiet: about 23 ms at 44100 Hz.
constexpr int kBlockFrames = 1024;

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

// FluidSynth's notes about presets and the like go nowhere; its errors reach stderr.
void QuietFluidSynth() {
    // The log functions belong to the whole process, not to one synthesiser.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

class Synth {
public:
    // Must succeed before any other method is called, since they all use the synthesiser made
    // here.
    bool Open(const RenderSettings& settings, std::string& error) {
        QuietFluidSynth();
        settings_.reset(new_fluid_settings());
        // The comma stores the message and then yields false as the return value.
        if (!settings_) return error = "FluidSynth cannot make its settings", false;
        // The settings have to be in place before new_fluid_synth, which reads them as it builds
        // the synthesiser.
        fluid_settings_setnum(settings_.get(), "synth.sample-rate", settings.sampleRate);
        fluid_settings_setint(settings_.get(), "synth.cpu-cores", 1);  // no worker threads: one order of work
        fluid_settings_setint(settings_.get(), "synth.polyphony", 256);
        fluid_settings_setint(settings_.get(), "synth.reverb.active", 1);
        fluid_settings_setint(settings_.get(), "synth.chorus.active", 1);
        fluid_settings_setnum(settings_.get(), "synth.gain", 0.5);
        synth_.reset(new_fluid_synth(settings_.get()));
        if (!synth_) return error = "FluidSynth cannot make a synthesiser", false;
        if (fluid_synth_sfload(synth_.get(), settings.soundfont.c_str(), 1) == FLUID_FAILED) {
            return error = "cannot load the soundfont '" + settings.soundfont +
                           "' (install Debian's fluid-soundfont-gm: bash scripts/install-deps.sh)",
                   false;
        }
        return true;
    }

    // Changes the synthesiser's state but makes no sound by itself; the event is heard from the
    // next Render on.
    void Apply(const MidiEvent& e) {
        fluid_synth_t* s = synth_.get();
        switch (e.kind) {
            case MidiEvent::Kind::noteOn:
                fluid_synth_noteon(s, e.channel, e.data1, e.data2);
                break;
            case MidiEvent::Kind::noteOff:
                fluid_synth_noteoff(s, e.channel, e.data1);
                break;
            case MidiEvent::Kind::program:
                fluid_synth_program_change(s, e.channel, e.data1);
                break;
            case MidiEvent::Kind::control:
                fluid_synth_cc(s, e.channel, e.data1, e.data2);
                break;
            case MidiEvent::Kind::tempo:
                break;  // already in the event times
        }
    }

    // Appends `frames` frames to `pcm`.
    void Render(StereoPcm& pcm, std::size_t frames) {
        while (frames > 0) {
            const int count = static_cast<int>(std::min<std::size_t>(frames, kBlockFrames));
            const std::size_t at = pcm.left.size();
            // Both channels grow before the pointers are taken, since growing can move the
            // samples.
            pcm.left.resize(at + static_cast<std::size_t>(count));
            pcm.right.resize(at + static_cast<std::size_t>(count));
            // Offset 0 and step 1 for each side: the channels go to separate buffers, not
            // interleaved.
            fluid_synth_write_float(synth_.get(), count, pcm.left.data() + at, 0, 1, pcm.right.data() + at, 0,
                                    1);
            frames -= static_cast<std::size_t>(count);
        }
    }

    int activeVoices() { return fluid_synth_get_active_voice_count(synth_.get()); }

private:
    // The synthesiser goes before its settings.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings_;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth_;
};

// Gives 0 when `from` is at or past the end.
float Peak(const std::vector<float>& v, std::size_t from) {
    float peak = 0.0f;
    for (std::size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// Renders until the ring has faded: voices done and a stretch of quiet.
bool RenderRing(Synth& synth, StereoPcm& ring, const RenderSettings& settings, std::string& error) {
    // Rounded up to whole blocks: at 44100 Hz, 21.5 becomes 22.
    const auto quietBlocks = static_cast<int>(std::ceil(kQuietSeconds * settings.sampleRate / kBlockFrames));
    const auto maxFrames = static_cast<std::size_t>(settings.maxTailSeconds * settings.sampleRate);
    int quiet = 0;
    while (quiet < quietBlocks) {
        // Checked before each block, so the ring can run past the limit by less than one block.
        if (ring.frames() >= maxFrames) {
            error = "the song still sounds " + std::to_string(settings.maxTailSeconds) +
                    " s after its end (a note without its end?)";
            return false;
        }
        const std::size_t at = ring.frames();
        synth.Render(ring, kBlockFrames);
        const bool silent = std::max(Peak(ring.left, at), Peak(ring.right, at)) < kSilence;
        // Both tests are needed: reverb can sound on with no voice left, and a voice can be quiet
        // for a moment and swell again. One block that fails starts the count over.
        quiet = silent && synth.activeVoices() == 0 ? quiet + 1 : 0;
    }
    // The quiet blocks at the end add nothing.
    const std::size_t keep = ring.frames() - static_cast<std::size_t>(quietBlocks) * kBlockFrames;
    // The loop ends only after `quietBlocks` blocks have been rendered, so `keep` cannot drop
    // below zero.
    ring.left.resize(keep);
    ring.right.resize(keep);
    return true;
}

}  // namespace

std::optional<StereoPcm> RenderLoop(const MidiSong& song, const RenderSettings& settings, std::string& error,
                                    RenderFigures* figures) {
    if (settings.sampleRate < 8000 || settings.sampleRate > 96000) {
        error =
            "a sample rate of " + std::to_string(settings.sampleRate) + " Hz (8000 to 96000 are rendered)";
        return std::nullopt;
    }
    // Works from the absolute tick, so rounding errors don't add up over the song.
    const auto frameAt = [&](std::uint32_t tick) {
        return static_cast<std::size_t>(std::llround(SecondsAt(song, tick) * settings.sampleRate));
    };
    const std::size_t loopFrames = frameAt(song.endTick);
    // Also catches a song so short that its end rounds to frame 0.
    if (loopFrames == 0) {
        error = "the song is empty: it ends where it starts";
        return std::nullopt;
    }

    auto start = Clock::now();
    Synth synth;
    if (!synth.Open(settings, error)) return std::nullopt;
    RenderFigures spent;
    spent.loadSeconds = Since(start);

    start = Clock::now();
    StereoPcm pcm;
    pcm.sampleRate = settings.sampleRate;
    pcm.left.reserve(loopFrames);
    pcm.right.reserve(loopFrames);
    for (const MidiEvent& e : song.events) {
        // Events beyond the end are applied at the end, so they cannot lengthen the loop.
        const std::size_t at = std::min(frameAt(e.tick), loopFrames);
        // Events on the same frame are applied together with no sound between them. The test also
        // keeps the unsigned subtraction from wrapping.
        if (at > pcm.frames()) synth.Render(pcm, at - pcm.frames());
        synth.Apply(e);
    }
    if (loopFrames > pcm.frames()) synth.Render(pcm, loopFrames - pcm.frames());
    StereoPcm ring;
    // The same synthesiser carries on, so held notes and reverb run straight over from the loop.
    // This happens even when the tail is not folded, as its length goes into the figures.
    if (!RenderRing(synth, ring, settings, error)) return std::nullopt;
    if (settings.foldTail) {
        FoldTail(pcm.left, ring.left);
        FoldTail(pcm.right, ring.right);
    }
    spent.renderSeconds = Since(start);
    spent.musicSeconds = static_cast<double>(loopFrames) / settings.sampleRate;
    spent.tailSeconds = static_cast<double>(ring.frames()) / settings.sampleRate;
    // Filled in only on success; an early return leaves the caller's figures alone.
    if (figures) *figures = spent;

    Level(pcm, settings.peak);
    return pcm;
}

void FoldTail(std::vector<float>& loop, std::span<const float> tail) {
    // Without this an empty loop would mean a remainder by zero.
    if (loop.empty()) return;
    // A tail longer than the loop wraps round more than once: with 4 samples in the loop, tail
    // sample 9 is added to sample 1.
    for (std::size_t i = 0; i < tail.size(); ++i) loop[i % loop.size()] += tail[i];
}

void Level(StereoPcm& pcm, float peak) {
    // One factor for both channels keeps the balance between left and right: a loudest sample of
    // 1.5 and a peak of 0.9 scale both by 0.6.
    const float loudest = std::max(Peak(pcm.left, 0), Peak(pcm.right, 0));
    // Silence stays as it is; scaling it would divide by zero.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& v : pcm.left) v *= scale;
    for (float& v : pcm.right) v *= scale;
}

bool WriteStereoWav(const StereoPcm& pcm, const std::string& path) {
    std::string bytes;
    const auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, as WAV requires, whatever the machine's own byte order.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
    // Two channels of two bytes each. The header's sizes are 32-bit, so the data must stay under 4
    // GiB.
    const auto dataBytes = static_cast<std::uint32_t>(pcm.frames() * 4);
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header, plus the samples.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // integer PCM
    u16(2);  // stereo
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    bytes.reserve(bytes.size() + dataBytes);
    for (std::size_t i = 0; i < pcm.frames(); ++i) {
        for (float v : {pcm.left[i], pcm.right[i]}) {
            // The clamp has to come before the cast, as 1.2 would become 39320, too large for 16
            // bits. Full scale is 32767 both ways.
            const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            u16(static_cast<std::uint16_t>(s));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also ends here as false, because the stream keeps its failed
    // state through the write.
    return static_cast<bool>(out.flush());
}

}  // namespace qm::tools
