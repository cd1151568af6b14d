/*
 * Checks raw sample data once, up front, so that code holding a clip can rely on its layout: one
 * or two channels, a positive rate and at least one whole frame of finite samples.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace qm {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate) {
    std::string fault;
    // The channel count is tested first because the frame check further down divides by it. There,
    // 5 samples in 2 channels leave a remainder of 1 and are refused.
    if (channels != 1 && channels != 2) {
        fault = "has " + std::to_string(channels) + " channels; clips are mono (1) or stereo (2)";
    } else if (sampleRate <= 0) {
        fault = "has the sample rate " + std::to_string(sampleRate) + "; it must be positive";
    } else if (samples.empty()) {
        fault = "has no samples";
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        fault = "has " + std::to_string(samples.size()) + " samples, not a whole number of " +
                std::to_string(channels) + "-channel frames";
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (!std::isfinite(samples[i])) {
                fault = "has a sample that is not a number at index " + std::to_string(i);
                break;
            }
        }
    }
    if (!fault.empty()) {
        Log::Error("AudioClip '" + name + "' " + fault + "; the clip is not made");
        return nullptr;
    }
    // make_shared can only call a public constructor; the Key argument marks that constructor as
    // meant for Create.
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(samples), channels,
                                             sampleRate);
}

AudioClip::AudioClip(Key, std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

}  // namespace qm
