// The sound device over the audio model, on SDL's dummy driver (a real card
// is not needed: the dummy driver runs the callback on its own thread too).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio_output/AudioDevice.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// Opens an AudioDevice over an AudioMixer and checks from the test thread what the callback does
// on its own thread. The fixture chooses SDL's driver through the environment before a device is
// opened, and a test may still replace that choice first. Since mixing runs alongside the test,
// voices are started on a short generated clip and the voice and frame counts are polled with a
// bounded wait instead of being expected at once.
std::shared_ptr<const AudioClip> Tone(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 8000.0f));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.3f);
    return AudioClip::Create("tone", std::move(samples), 1, 8000);
}

// Waits for the audio thread, giving up after a generous bound.
template <class Condition>
bool Eventually(Condition condition) {
    // At most 500 sleeps of 10 ms, so about five seconds. The condition is asked again after the
    // loop, so it must be cheap to repeat and free of side effects.
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(10ms);
    return condition();
}

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDeviceTest, TheDeviceThreadPlaysTheMixerUntilAClipEnds) {
    auto mixer = AudioMixer::Create();
    auto device = AudioDevice::Open(mixer);
    ASSERT_TRUE(device) << "the dummy driver is always there";
    EXPECT_GT(device->sampleRate(), 0);
    AudioMixer::VoiceSettings blow;
    blow.clip = Tone(0.05f);
    const auto voice = mixer->StartVoice(blow);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(Eventually([&] { return mixer->voiceCount() == 0; }))
        << "the callback mixed the clip to its end";
    EXPECT_GT(device->framesMixed(), 0u);
}

TEST_F(AudioDeviceTest, PausingStopsTheCallbackAndKeepsVoicesWhereTheyWere) {
    auto mixer = AudioMixer::Create();
    auto device = AudioDevice::Open(mixer);
    ASSERT_TRUE(device);
    AudioMixer::VoiceSettings music;
    music.clip = Tone(0.5f);
    music.loop = true;
    mixer->StartVoice(music);
    ASSERT_TRUE(Eventually([&] { return device->framesMixed() > 0; }));
    device->SetPaused(true);
    // Taken after SetPaused returns: the equality below holds only if no callback adds frames from
    // that moment on.
    const auto frames = device->framesMixed();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(device->framesMixed(), frames);
    EXPECT_EQ(mixer->voiceCount(), 1);
    device->SetPaused(false);
    EXPECT_TRUE(Eventually([&] { return device->framesMixed() > frames; }));
    EXPECT_EQ(mixer->voiceCount(), 1) << "a looping voice never ends";
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto mixer = AudioMixer::Create();
    EXPECT_EQ(AudioDevice::Open(mixer), nullptr);
    // SetUp cleared the log, so the one message comes from the failed open above. Counting before
    // the null-mixer call keeps that call out of the number.
    EXPECT_EQ(Log::Count("runs silently"), 1);
    EXPECT_EQ(AudioDevice::Open(nullptr), nullptr);
}

}  // namespace
}  // namespace qm
