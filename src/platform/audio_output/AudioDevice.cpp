#include "platform/audio_output/AudioDevice.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace qm {

// What the audio thread reads: set before the device starts, never changed while it runs.
struct AudioDevice::Shared {
    std::shared_ptr<AudioMixer> mixer;
    int channels = 2;
    int sampleRate = 48000;
    std::atomic<std::uint64_t> frames{0};
};

std::unique_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<AudioMixer> mixer,
                                               AudioDeviceSettings settings) {
    if (!mixer) {
        Log::Error("AudioDevice: no mixer to play; the game runs silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioDevice: no sound system (") + SDL_GetError() +
                     "); the game runs silently");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->shared_ = std::make_unique<Shared>();
    device->shared_->mixer = std::move(mixer);

    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(settings.channels);
    want.samples = static_cast<Uint16>(settings.bufferFrames);
    want.callback = &AudioDevice::Callback;
    want.userdata = device->shared_.get();
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the wish (the mixer resamples to
    // any rate); the sample format may not.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("AudioDevice: no sound device (") + SDL_GetError() +
                     "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->device_ = id;
    device->sampleRate_ = have.freq;
    device->channels_ = have.channels;
    device->shared_->sampleRate = have.freq;
    device->shared_->channels = have.channels;
    Log::Info("Sound: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) +
              " channels on '" + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + "'");
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (device_) {
        // Closing waits for a running callback to return, so the mixer outlives every Mix.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* shared = static_cast<Shared*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / shared->channels;
    std::memset(stream, 0, static_cast<std::size_t>(bytes));  // silence if Mix refuses the buffer
    // SDL hands an F32 stream as bytes; it is aligned for floats.
    shared->mixer->Mix(reinterpret_cast<float*>(stream), frames, shared->channels, shared->sampleRate);
    shared->frames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

std::uint64_t AudioDevice::framesMixed() const { return shared_->frames.load(std::memory_order_relaxed); }

}  // namespace qm
