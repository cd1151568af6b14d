#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace qm {

/// The engine's audio output: the one mixer that the sound device plays
/// (the device calls output()->Mix from its own thread) and that sources
/// with no group of their own play through. Add it once at start-up:
/// `engine.AddSystem<AudioSystem>()`; groups and exposed parameters are
/// built on output() by whoever sets up the game's mixer.
class AudioSystem final : public EngineSystem {
public:
    AudioSystem() : output_(AudioMixer::Create("Output")) {}
    explicit AudioSystem(std::shared_ptr<AudioMixer> output) : output_(std::move(output)) {}

    const std::shared_ptr<AudioMixer>& output() const { return output_; }

    /// Without a sound device nothing mixes the output; its voices still end
    /// on time, by the frame's unscaled seconds (sounds do not slow with the game).
    void OnAnimate(float deltaSeconds) override {
        (void)deltaSeconds;
        output_->Advance(Time::unscaledDeltaTime());
    }

private:
    std::shared_ptr<AudioMixer> output_;
};

}  // namespace qm
