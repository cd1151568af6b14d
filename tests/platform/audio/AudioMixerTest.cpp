/*
 * Plays known samples through the mixer and compares the output with values worked out by hand. A
 * clip becomes a voice, either through a source routed to a group or straight through StartVoice,
 * and Mix sums the voices into a buffer, moving each one on by the frames asked for. Voice
 * positions and the limiter's gain carry over from one Mix to the next, so the order of calls
 * within a test is part of what it checks. The later tests drive Advance, the clock that ends
 * voices when nothing mixes, and finally run Mix on a second thread.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

constexpr int kRate = 48000;

// Equal samples make the output the same wherever a voice stands in its clip, so a mixed level
// shows the gains directly. Samples are interleaved, hence frames times channels.
std::shared_ptr<const AudioClip> Constant(float value, int frames, int channels = 1, int rate = kRate) {
    return AudioClip::Create(
        "constant", std::vector<float>(static_cast<std::size_t>(frames * channels), value), channels, rate);
}

// The buffer starts at 99, far outside any expected level, so a sample that Mix left unwritten or
// merely added to would show. Each call continues where the last one stopped.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int channels = 1, int rate = kRate) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
    mixer.Mix(out.data(), frames, channels, rate);
    return out;
}

// The game's layout: a master with "Effects" and "Music" under it, each with its exposed volume.
class AudioMixerTest : public ::testing::Test {
protected:
    // The member initializers run before this body, so the mixer already exists when the groups
    // are added. No volume is set here, and the tests rely on untouched groups passing sound at
    // full level.
    AudioMixerTest() {
        effects = mixer->AddGroup("Effects");
        music = mixer->AddGroup("Music");
        mixer->ExposeParameter("EffectsVolume", effects);
        mixer->ExposeParameter("MusicVolume", music);
        mixer->ExposeParameter("MasterVolume", mixer->master());
    }

    // The group decides which mixer the source plays into; without one it would look to the
    // AudioSystem. The component belongs to its game object, so tests end it by destroying that
    // object.
    AudioSource* Source(AudioMixerGroup group, const char* name = "Speaker") {
        auto* source = world.Create(name)->AddComponent<AudioSource>();
        source->SetOutputAudioMixerGroup(group);
        return source;
    }

    // Members are destroyed in reverse order, so the fixture drops its own reference to the mixer
    // before the world and its sources go.
    HeadlessWorld world;
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
    AudioMixerGroup effects;
    AudioMixerGroup music;
};

// Between the limits the gain is 10 to the power of dB / 20: -20 dB gives 0.1 and 6 dB gives
// 1.995. By the same formula 40 dB would be 100, but 10 is expected, the gain of 20 dB, so louder
// settings are capped. NaN must come out as silence, since a NaN gain would spoil every sample it
// multiplies.
TEST(AudioMixerGain, DecibelsToLinearGain) {
    const struct {
        float decibels;
        float gain;
    } cases[] = {
        {-80.0f, 0.0f},  {-120.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0.0f, 1.0f},    {-6.0f, 0.501f}, {-20.0f, 0.1f},
        {-40.0f, 0.01f}, {6.0f, 1.995f},  {20.0f, 10.0f},
        {40.0f, 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-3f) << c.decibels << " dB";
}

TEST_F(AudioMixerTest, ExposedParametersSetTheirGroupsChain) {
    // A value no volume here would have: finding it unchanged shows that a failed GetFloat leaves
    // its output argument alone.
    float value = 123.0f;
    EXPECT_FALSE(mixer->SetFloat("Volume", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("Volume", value));
    EXPECT_EQ(value, 123.0f);

    // Effects and the master both stand at -6 dB, so Effects gets 0.501 * 0.501, about 0.251,
    // while Music gets only the master's 0.501.
    EXPECT_TRUE(mixer->SetFloat("EffectsVolume", -6.0f));
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0f));
    EXPECT_TRUE(mixer->GetFloat("EffectsVolume", value));
    EXPECT_EQ(value, -6.0f);
    EXPECT_NEAR(mixer->GroupGain(effects), 0.501f * 0.501f, 1e-3f) << "the group times its parents";
    EXPECT_NEAR(mixer->GroupGain(music), 0.501f, 1e-3f);

    // Out-of-range numbers are accepted and clamped, but NaN is refused, as it has no nearest
    // valid value. At the floor the gain must be exactly 0, not just small.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -500.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, AudioMixer::kSilentDecibels) << "clamped";
    EXPECT_EQ(mixer->GroupGain(music), 0.0f);
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_FALSE(mixer->AddGroup("Music")) << "names are unique";
}

TEST_F(AudioMixerTest, OneShotsOverlapAndSum) {
    AudioSource* source = Source(effects);
    source->PlayOneShot(Constant(0.25f, 1000));
    // The second argument scales this one-shot alone: 0.25 + 0.25 * 0.5 = 0.375.
    source->PlayOneShot(Constant(0.25f, 1000), 0.5f);
    std::vector<float> out = MixFrames(*mixer, 8);
    for (float sample : out) EXPECT_FLOAT_EQ(sample, 0.375f);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";
}

TEST_F(AudioMixerTest, FinishedOneShotIsDroppedAndLeavesSilence) {
    AudioSource* source = Source(effects);
    source->PlayOneShot(Constant(0.5f, 100));
    // This uses 64 of the clip's 100 frames, so the voice must still be there. The next block
    // starts at clip frame 64, which puts the last frame, 99, at out[35] and the first silent one
    // at out[36].
    MixFrames(*mixer, 64);
    EXPECT_EQ(mixer->voiceCount(), 1);
    std::vector<float> out = MixFrames(*mixer, 64);
    EXPECT_FLOAT_EQ(out[35], 0.5f);
    EXPECT_EQ(out[36], 0.0f) << "frame 100 is past the clip";
    EXPECT_EQ(out[63], 0.0f);
    EXPECT_EQ(mixer->voiceCount(), 0);
}

TEST_F(AudioMixerTest, LoopingSourceWrapsAndAPlainOneEnds) {
    const auto ramp = AudioClip::Create("ramp", {0.1f, 0.2f, 0.3f, 0.4f}, 1, kRate);
    // Ten frames over a four-frame clip make the looping voice wrap twice inside one block and
    // stop on its second sample. The plain voice runs out after four, and the rest of the block
    // must be zeros.
    for (bool loop : {true, false}) {
        AudioSource* source = Source(music);
        source->SetClip(ramp);
        source->SetLoop(loop);
        source->Play();
        std::vector<float> out = MixFrames(*mixer, 10);
        const std::vector<float> looped = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
        const std::vector<float> once = {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0, 0, 0};
        const std::vector<float>& expected = loop ? looped : once;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], expected[i]) << "loop " << loop << " frame " << i;
        EXPECT_EQ(source->isPlaying(), loop);
        // The looping voice would never end by itself and would add to the next round's output, so
        // each round removes its own source.
        Object::DestroyImmediate(&source->gameObject());
        EXPECT_EQ(mixer->voiceCount(), 0) << "a destroyed source stops sounding";
    }
}

TEST_F(AudioMixerTest, VolumeTimesGroupChainScalesTheMix) {
    AudioSource* source = Source(effects);
    source->SetClip(Constant(0.8f, 10000));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    // This is about -6.02 dB, chosen so the group gain comes out as one half: 0.8 * 0.5 * 0.5 =
    // 0.2.
    mixer->SetFloat("EffectsVolume", 20.0f * std::log10(0.5f));
    EXPECT_NEAR(MixFrames(*mixer, 4)[0], 0.8f * 0.5f * 0.5f, 1e-5f);

    source->SetVolume(2.0f);  // clamped to 1, and applied to the voice already playing
    EXPECT_NEAR(MixFrames(*mixer, 4)[0], 0.8f * 0.5f, 1e-5f);

    // The lowest setting means a gain of exactly 0, which is why the comparison allows no
    // tolerance.
    mixer->SetFloat("EffectsVolume", -80.0f);
    EXPECT_EQ(MixFrames(*mixer, 4)[0], 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a silenced group still plays on";

    // 20 dB is a gain of 10, so the voice alone would reach 0.8 * 10 = 8. A constant signal has no
    // shape to keep and sits right on the ceiling.
    mixer->SetFloat("EffectsVolume", 20.0f);
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 4)[0], AudioMixer::kCeiling) << "the limiter holds the output";
}

// Many loud blows at once: the sum is turned down to the ceiling rather than
// cut off there, so a wave keeps its shape (no flat tops); quiet sound passes
// untouched, and the gain comes back after the loud part has gone.
TEST_F(AudioMixerTest, TheLimiterTurnsALoudSumDownAndGivesTheGainBack) {
    // One period is 96 samples, so this holds 50 whole periods. The block mixed below has the same
    // length, so the four one-shots are used up when it ends.
    std::vector<float> sine(4800);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = 0.6f * std::sin(2.0f * 3.14159265f * i / 96.0f);
    const auto wave = AudioClip::Create("sine", sine, 1, kRate);
    AudioSource* source = Source(effects);
    for (int k = 0; k < 4; ++k) source->PlayOneShot(wave);  // 2.4 at its peaks
    std::vector<float> out = MixFrames(*mixer, 4800);
    float peak = 0.0f;
    // Compares the limiter with plain clipping: cutOff counts the samples whose raw sum, four
    // times the sine, is over the ceiling, and atCeiling those that really came out there. The
    // limiter must leave fewer than a tenth as many.
    int atCeiling = 0;
    int cutOff = 0;  // samples that cutting the sum at the ceiling would flatten
    for (std::size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::abs(out[i]));
        if (std::abs(out[i]) >= AudioMixer::kCeiling - 1e-6f) ++atCeiling;
        if (4.0f * std::abs(sine[i]) > AudioMixer::kCeiling) ++cutOff;
    }
    EXPECT_LE(peak, AudioMixer::kCeiling);
    EXPECT_GT(peak, 0.8f * AudioMixer::kCeiling) << "turned down, not to silence";
    EXPECT_LT(atCeiling * 10, cutOff) << "held gain keeps the wave round instead of flattening its tops";
    // After the first peak the gain holds: one period later the wave is the same.
    EXPECT_NEAR(out[1000 + 96], out[1000], 1e-3f);

    // At 0.2 this needs no limiting, so any drop below that level is gain still held down from the
    // previous Mix. The clip lasts exactly the 48000 frames mixed next, which makes the single
    // frame after it silent.
    const auto quiet = Constant(0.2f, 48000);
    source->PlayOneShot(quiet);
    std::vector<float> after = MixFrames(*mixer, 48000);
    EXPECT_LT(after[100], 0.2f) << "just after the loud part the gain is still down";
    EXPECT_NEAR(after[47999], 0.2f, 1e-3f) << "a second later it is all given back";
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 1)[0], 0.0f);
}

// The 0.01 one-shot runs under the clip as a marker, so each expected value is a ramp step plus
// 0.01. Two frames reach 0.21, the pause leaves 0.01 alone, resuming gives the third step as 0.31,
// and Play goes back to the first as 0.11.
TEST_F(AudioMixerTest, StopPauseAndPlayControlTheSource) {
    const auto ramp = AudioClip::Create("ramp", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 1, kRate);
    AudioSource* source = Source(effects);
    source->SetClip(ramp);
    source->Play();
    source->PlayOneShot(Constant(0.01f, 1000));
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 2)[1], 0.21f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 2)[0], 0.01f) << "the one-shot goes on, the clip holds";
    source->UnPause();
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 1)[0], 0.31f) << "resumes where it paused";

    source->Play();
    EXPECT_FLOAT_EQ(MixFrames(*mixer, 1)[0], 0.11f) << "Play starts over";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer->voiceCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioMixerTest, ClipsAreResampledAndSpreadOverTheOutputChannels) {
    // At half the output rate each output frame moves half a clip frame, so positions 0, 0.5, 1
    // and 1.5 give 0, 0.2, 0.4 and 0.6. Stereo into one channel takes the mean of each pair: (0.2
    // + 0.4) / 2 and (0.6 + 0.0) / 2 are both 0.3.
    const struct {
        const char* name;
        std::vector<float> samples;
        int clipChannels;
        int clipRate;
        int outChannels;
        std::vector<float> expected;
    } cases[] = {
        {"half-rate mono is interpolated", {0.0f, 0.4f, 0.8f}, 1, kRate / 2, 1, {0.0f, 0.2f, 0.4f, 0.6f}},
        {"mono goes to both channels", {0.3f, 0.6f}, 1, kRate, 2, {0.3f, 0.3f, 0.6f, 0.6f}},
        {"stereo keeps its sides", {0.1f, -0.1f, 0.2f, -0.2f}, 2, kRate, 2, {0.1f, -0.1f, 0.2f, -0.2f}},
        {"stereo into one channel is averaged", {0.2f, 0.4f, 0.6f, 0.0f}, 2, kRate, 1, {0.3f, 0.3f}},
    };
    for (const auto& c : cases) {
        const auto clip = AudioClip::Create(c.name, c.samples, c.clipChannels, c.clipRate);
        ASSERT_NE(clip, nullptr) << c.name;
        AudioSource* source = Source(effects);
        source->PlayOneShot(clip);
        const int frames = static_cast<int>(c.expected.size()) / c.outChannels;
        std::vector<float> out = MixFrames(*mixer, frames, c.outChannels);
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << c.name << " sample " << i;
        // The half-rate case stops before the clip's last sample, 0.8, has sounded. Destroying the
        // source keeps that remainder out of the next case.
        Object::DestroyImmediate(&source->gameObject());
    }
}

TEST_F(AudioMixerTest, SourceLifecycleDecidesWhatSounds) {
    // The template is set up like a playing source but must stay silent itself: the count is 1
    // after the first copy, not 2.
    GameObject* speakerTemplate = world.scene->CreateTemplate("Speaker");
    auto* original = speakerTemplate->AddComponent<AudioSource>();
    original->SetClip(Constant(0.1f, 10000));
    original->SetOutputAudioMixerGroup(music);
    original->SetLoop(true);

    GameObject* clone = Object::Instantiate(speakerTemplate);
    auto* source = clone->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying()) << "plays on awake";
    EXPECT_EQ(source->outputAudioMixerGroup(), music);
    EXPECT_EQ(mixer->voiceCount(), 1);

    Object::Instantiate(clone);  // a copy of a playing source does not copy its sound
    EXPECT_EQ(mixer->voiceCount(), 2) << "the copy plays its own clip on awake, once";

    // Deactivating the object ends its voice. The one still counted belongs to the second copy,
    // which is not affected.
    clone->SetActive(false);
    EXPECT_EQ(mixer->VoiceCountOf(source->handle()), 0);
    EXPECT_EQ(mixer->voiceCount(), 1);
}

TEST_F(AudioMixerTest, WithoutGroupSourcesUseTheAudioSystemOrSayTheyCannot) {
    // Two failed plays leave one log line, so a source that plays often does not flood the log.
    // Once the system exists the same source sounds, so the output is looked up when playing
    // rather than fixed when the source is made.
    auto* lost = world.Create("Lost")->AddComponent<AudioSource>();
    lost->PlayOneShot(Constant(0.1f, 10));
    lost->PlayOneShot(Constant(0.1f, 10));
    EXPECT_EQ(Log::Count("has no output"), 1);

    AudioSystem& system = world.engine.AddSystem<AudioSystem>();
    lost->PlayOneShot(Constant(0.1f, 10));
    EXPECT_EQ(system.output()->voiceCount(), 1);
    EXPECT_FLOAT_EQ(MixFrames(*system.output(), 1)[0], 0.1f);
}

// ---- without a sound device: nothing mixes, voices still end on time ----

constexpr float kFrame = HeadlessWorld::kFrame;

// Steps whole frames until the time is reached, so it may overshoot by up to about a frame; the
// times checked below leave room for that.
void AdvanceFor(AudioMixer& mixer, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) mixer.Advance(kFrame);
}

TEST_F(AudioMixerTest, VoicesNothingMixesEndWhenTheirClipHasPlayed) {
    const auto second = Constant(0.1f, kRate);  // one second long
    const AudioMixer::VoiceId plain = mixer->StartVoice({second, effects, {}});
    // The sixth value is the pitch and the seventh, used on the next line, is the loop flag. At
    // pitch 2 the one-second clip needs only half a second.
    const AudioMixer::VoiceId fast = mixer->StartVoice({second, effects, {}, 1.0f, 1.0f, 2.0f});
    const AudioMixer::VoiceId looping = mixer->StartVoice({second, music, {}, 1.0f, 1.0f, 1.0f, true});
    const AudioMixer::VoiceId paused = mixer->StartVoice({second, effects, {}});
    mixer->SetVoicePaused(paused, true);

    AdvanceFor(*mixer, 0.4f);
    EXPECT_EQ(mixer->voiceCount(), 4) << "within the wait for a device, nothing moves";
    AdvanceFor(*mixer, 0.5f);  // 0.9 s in
    EXPECT_TRUE(mixer->IsVoicePlaying(plain));
    EXPECT_FALSE(mixer->IsVoicePlaying(fast)) << "at double pitch the clip has played in half a second";
    // The plain voice must be gone by 1.05 s, so the wait for a device is not added on top of the
    // clip's own second.
    AdvanceFor(*mixer, 0.15f);  // 1.05 s in
    EXPECT_FALSE(mixer->IsVoicePlaying(plain));
    EXPECT_TRUE(mixer->IsVoicePlaying(looping));
    EXPECT_TRUE(mixer->IsVoicePaused(paused)) << "a paused voice keeps its place";
    EXPECT_EQ(mixer->voiceCount(), 2);
}

TEST_F(AudioMixerTest, OneShotsOfAHeadlessRunDoNotPileUp) {
    AudioSystem& system = world.engine.AddSystem<AudioSystem>();
    auto* source = world.Create("Footsteps")->AddComponent<AudioSource>();
    const auto step = Constant(0.1f, kRate / 10);  // a tenth of a second
    int most = 0;
    // One new one-shot per frame and no Mix at all: only the frames run by world.Step can end the
    // voices, and without that the count would climb to 600.
    for (int frame = 0; frame < 600; ++frame) {
        source->PlayOneShot(step);
        world.Step();
        most = std::max(most, system.output()->voiceCount());
    }
    // Each one-shot lives a tenth of a second, plus at most the wait for a device at the start.
    const int bound =
        static_cast<int>((AudioMixer::kUnmixedGraceSeconds + 0.1) / static_cast<double>(kFrame)) + 2;
    EXPECT_LE(most, bound);
    // By now the wait is long over, so only the one-shots of about the last tenth of a second may
    // remain.
    EXPECT_LE(system.output()->voiceCount(), 8);
}

TEST_F(AudioMixerTest, AdvanceChangesNothingWhileADeviceMixes) {
    // A ramp, so that any shift of a voice's place shows in the samples.
    std::vector<float> ramp(static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / static_cast<float>(kRate);
    const auto clip = AudioClip::Create("ramp", ramp, 1, kRate);
    // The twin gets the same clip, pitch and Mix calls but no Advance, so any difference between
    // the two outputs comes from Advance. The pitch of 0.75 puts voices between clip frames, where
    // even a small shift changes the samples.
    const std::shared_ptr<AudioMixer> alone = AudioMixer::Create("Alone");
    mixer->StartVoice({clip, effects, {}, 0.5f, 1.0f, 0.75f});
    alone->StartVoice({clip, {}, {}, 0.5f, 1.0f, 0.75f});

    // A device buffer longer than a frame: some frames see no Mix at all.
    constexpr int kBuffer = 1400;
    for (int frame = 0; frame < 90; ++frame) {
        mixer->Advance(kFrame);
        // Mixing on 45 of the 90 frames takes 45 * 1400 * 0.75 = 47250 clip frames out of 48000,
        // so both voices are still playing at the last comparison. That comparison is exact,
        // without tolerance.
        if (frame % 2 == 1) continue;
        const std::vector<float> withFrames = MixFrames(*mixer, kBuffer);
        const std::vector<float> mixOnly = MixFrames(*alone, kBuffer);
        ASSERT_EQ(withFrames, mixOnly) << "frame " << frame;
    }
    EXPECT_EQ(mixer->voiceCount(), alone->voiceCount());
}

TEST(AudioClipTest, FaultyPcmIsRefusedWithItsName) {
    // Each row has a single fault. Three samples in three channels are a whole frame, for
    // instance, so only the channel count can be the reason for refusal.
    const struct {
        std::vector<float> samples;
        int channels;
        int rate;
        const char* fragment;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 3, kRate, "has 3 channels"},
        {{0.0f}, 1, 0, "has the sample rate 0"},
        {{}, 1, kRate, "has no samples"},
        {{0.0f, 0.0f, 0.0f}, 2, kRate, "has 3 samples, not a whole number of 2-channel frames"},
        {{0.0f, std::numeric_limits<float>::infinity()},
         1,
         kRate,
         "has a sample that is not a number at index 1"},
    };
    Log::SetEcho(false);
    for (const auto& c : cases) {
        // Clearing for each row means a message found below was logged by this row and not by an
        // earlier one.
        Log::Clear();
        EXPECT_EQ(AudioClip::Create("hit", c.samples, c.channels, c.rate), nullptr) << c.fragment;
        EXPECT_TRUE(Log::Contains(std::string("AudioClip 'hit' ") + c.fragment)) << c.fragment;
    }
    const auto stereo = AudioClip::Create("hit", {0.0f, 0.0f, 0.5f, 0.5f}, 2, 22050);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->frames(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 22050.0f);
}

// The device thread mixes while the main thread starts, stops and re-routes
// sounds; the sanitizer build checks that no voice or clip is touched after it is gone.
TEST_F(AudioMixerTest, MixOnAnotherThreadWhileTheGamePlays) {
    std::atomic<bool> done{false};
    // The thread uses the fixture's mixer and the local flag by reference, so it must be joined
    // before the test body returns.
    std::thread device([&] {
        std::vector<float> buffer(256 * 2);
        while (!done.load()) {
            mixer->Mix(buffer.data(), 256, 2, kRate);
            std::this_thread::yield();  // a device asks only now and then; let the game thread in
        }
    });
    AudioSource* source = Source(effects);
    source->SetClip(Constant(0.1f, 300));
    // One-shot clips are 50 to 249 frames long, all shorter than the 256-frame block, so a voice
    // can start and end within one Mix. The test keeps no reference to them. The steps of 3, 7, 11
    // and 13 share no factor, so the calls keep meeting in new combinations.
    for (int i = 0; i < 1000; ++i) {
        source->PlayOneShot(Constant(0.05f, 50 + i % 200));
        if (i % 3 == 0) source->Play();
        if (i % 7 == 0) source->Stop();
        if (i % 11 == 0) mixer->SetFloat("EffectsVolume", -static_cast<float>(i % 80));
        if (i % 13 == 0) source->SetOutputAudioMixerGroup(i % 2 ? music : effects);
    }
    done = true;
    device.join();
    // With the device thread joined nothing mixes any more, so Stop alone must bring the count to
    // 0, including voices started before a change of group.
    source->Stop();
    EXPECT_EQ(mixer->voiceCount(), 0);
}

}  // namespace
}  // namespace qm
