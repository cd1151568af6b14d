// What the game's music costs as the game plays it — a loop rendered ahead,
// read from content/ once and mixed every audio buffer — against what it
// would cost synthesised live from its score with FluidSynth and the General
// MIDI bank, on the audio thread, at the device's 48 kHz.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "music/LoopRenderer.h"
#include "music/MidiFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

constexpr int kDeviceRate = 48000;   // the sound device's usual rate
constexpr int kBufferFrames = 1024;  // one device buffer
const char* const kThemes[] = {"menu", "battle"};

// Loading a theme's loop when its scene is built.
void BM_LoadRenderedLoop(benchmark::State& state) {
    Log::SetEcho(false);
    const std::string clip = std::string("Audio/music_") + kThemes[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(WavFile::Load(clip));
    state.SetLabel(kThemes[state.range(0)]);
}
BENCHMARK(BM_LoadRenderedLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Mixing one second of the playing loop, buffer by buffer, as the device asks.
void BM_MixRenderedLoopOneSecond(benchmark::State& state) {
    Log::SetEcho(false);
    auto mixer = AudioMixer::Create();
    AudioMixer::VoiceSettings voice;
    voice.clip = WavFile::Load("Audio/music_battle");
    voice.loop = true;
    mixer->StartVoice(voice);
    std::vector<float> buffer(kBufferFrames * 2);
    for (auto _ : state) {
        for (int done = 0; done < kDeviceRate; done += kBufferFrames)
            mixer->Mix(buffer.data(), kBufferFrames, 2, kDeviceRate);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MixRenderedLoopOneSecond)->Unit(benchmark::kMicrosecond);

std::optional<tools::MidiSong> Score(const char* theme) {
    std::ifstream in(
        std::filesystem::path(QM_SOURCE_DIR) / "tools/music/scores" / (std::string(theme) + ".mid"),
        std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    return tools::ReadMidi(bytes.str(), error);
}

// Synthesising the theme live: the time FluidSynth spends per second of
// music (manual time), and apart from it the bank's load at start-up.
void BM_SynthesiseLiveOneSecond(benchmark::State& state) {
    const auto song = Score(kThemes[state.range(0)]);
    if (!song) return state.SkipWithError("no score in tools/music/scores");
    tools::RenderSettings settings;
    settings.sampleRate = kDeviceRate;
    double load = 0.0;
    for (auto _ : state) {
        std::string error;
        tools::RenderFigures figures;
        if (!tools::RenderLoop(*song, settings, error, &figures)) return state.SkipWithError(error.c_str());
        state.SetIterationTime(figures.renderSeconds / (figures.musicSeconds + figures.tailSeconds));
        load = figures.loadSeconds;
    }
    state.counters["bank_load_ms"] = load * 1000.0;
    state.SetLabel(kThemes[state.range(0)]);
}
BENCHMARK(BM_SynthesiseLiveOneSecond)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
