#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qm {

class AudioMixer;

struct AudioDeviceSettings {
    int sampleRate = 48000;  ///< frames per second asked of the device
    int channels = 2;
    int bufferFrames = 1024;  ///< frames per callback: about 21 ms at 48 kHz
};

/// The sound card, playing one AudioMixer. SDL calls the device's callback
/// on its own audio thread, and the callback does nothing but the mixer's
/// Mix (the mixer locks its own state), so no mixing happens on the main
/// thread. Without a usable device (a machine without sound, CI) the game
/// goes on silently: Open logs once and returns nullptr.
class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> Open(std::shared_ptr<AudioMixer> mixer,
                                             AudioDeviceSettings settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Stops and resumes the callback (the window lost or regained focus):
    /// voices keep their place and go on where they were.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    /// What the device actually gave (it may differ from what was asked).
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Frames delivered to the device so far (read on the main thread; advanced by the audio thread).
    std::uint64_t framesMixed() const;

private:
    AudioDevice() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    bool paused_ = false;
};

}  // namespace qm
