// Checks the shipped sound effects under content/Audio/ as a player hears
// them: levelled without clipping, quiet at both ends, and every kind of
// sound (a hit, the critical blow, a miss, the level-up, each spell, the
// menu's two) told apart from every other. The three hit clips are one kind:
// varied among themselves, and nearer to each other than to anything else.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "presentation/FighterPresentation.h"
#include "support/SoundMeasures.h"

namespace qm {
namespace {

using test::SoundPrint;

// Levels, as the generator sets them.
constexpr float kMaxPeak = 0.891f;  // −1 dBFS: headroom left, nothing at full scale
constexpr float kMinPeak = 0.25f;   // −12 dBFS: nothing a fraction of the others' level
constexpr double kLoudest = -11.0;  // dBFS RMS of the loudest 100 ms
constexpr double kQuietest = -20.0;
constexpr float kEdge = 0.02f;  // the first and last samples: no click at start or stop
// Distance (spectrum + envelope, mean dB) that two kinds of sound keep at
// least; the three hits keep at least kVariant from each other.
constexpr double kApart = 10.0;
constexpr double kVariant = 3.0;

struct Clip {
    std::string kind;  ///< what the player hears it as
    std::shared_ptr<const AudioClip> clip;
};

std::vector<Clip> ShippedEffects() {
    const FighterSounds fighter = FighterSounds::Load();
    std::vector<Clip> clips;
    for (const auto& hit : fighter.attack) clips.push_back({"hit", hit});
    clips.push_back({"miss", fighter.miss});
    clips.push_back({"lvlUp", fighter.lvlUp});
    clips.push_back({"critical", fighter.critical});
    for (int i = 0; i < Spells::kCount; ++i)
        clips.push_back({std::string(Spells::Name(static_cast<Spells::SpellType>(i))),
                         fighter.spells[static_cast<std::size_t>(i)]});
    // The menu's button press and purchase.
    clips.push_back({"button_press", WavFile::Load("Audio/button_press")});
    clips.push_back({"buy", WavFile::Load("Audio/buy")});
    return clips;
}

double LoudestTenthDecibels(std::span<const float> samples, int rate) {
    const auto window = static_cast<std::size_t>(rate / 10);
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
        if (i >= window)
            sum -= static_cast<double>(samples[i - window]) * static_cast<double>(samples[i - window]);
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return 10.0 * std::log10(std::max(loudest, 1e-12));
}

TEST(ContentSounds, EveryEffectLoadsLevelledWithoutClippingOrClicks) {
    const std::vector<Clip> clips = ShippedEffects();
    EXPECT_EQ(Log::Count("WavFile"), 0);
    ASSERT_EQ(clips.size(), 3u + 3u + Spells::kCount + 2u);
    for (const Clip& c : clips) {
        ASSERT_TRUE(c.clip) << c.kind;
        SCOPED_TRACE(c.clip->name());
        const std::span<const float> s = c.clip->samples();
        EXPECT_EQ(c.clip->channels(), 1);
        const float peak = test::PeakOf(s);
        EXPECT_LE(peak, kMaxPeak);
        EXPECT_GE(peak, kMinPeak);
        int flatTop = 0, longest = 0;  // samples in a row at the peak: a clipped wave
        for (float v : s) {
            flatTop = std::fabs(v) >= peak - 1e-6f ? flatTop + 1 : 0;
            longest = std::max(longest, flatTop);
        }
        EXPECT_LT(longest, 3);
        const double loudness = LoudestTenthDecibels(s, c.clip->sampleRate());
        EXPECT_LE(loudness, kLoudest);
        EXPECT_GE(loudness, kQuietest);
        EXPECT_LT(std::fabs(s.front()), kEdge);
        EXPECT_LT(std::fabs(s.back()), kEdge);
    }
}

TEST(ContentSounds, EveryKindOfSoundIsToldApartAndTheHitsAreOneKind) {
    const std::vector<Clip> clips = ShippedEffects();
    std::vector<SoundPrint> prints;
    for (const Clip& c : clips) {
        ASSERT_TRUE(c.clip) << c.kind;
        std::vector<float> s(c.clip->samples().begin(), c.clip->samples().end());
        const float peak = test::PeakOf(s);
        for (float& v : s) v /= peak;  // the level is checked above; here only the sound counts
        prints.push_back(SoundPrint::Of(s, c.clip->sampleRate()));
    }
    double widestHits = 0.0, nearestToHits = 1e9;
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const double d = SoundPrint::SpectrumDistance(prints[a], prints[b]) +
                             SoundPrint::EnvelopeDistance(prints[a], prints[b]);
            SCOPED_TRACE(clips[a].clip->name() + " and " + clips[b].clip->name());
            const bool hits = clips[a].kind == "hit", sameKind = clips[a].kind == clips[b].kind;
            if (sameKind) {
                EXPECT_GE(d, kVariant) << "copies of one sound";
                widestHits = std::max(widestHits, d);
            } else {
                EXPECT_GE(d, kApart) << "too alike";
                if (hits || clips[b].kind == "hit") nearestToHits = std::min(nearestToHits, d);
            }
        }
    }
    EXPECT_LT(widestHits, nearestToHits) << "a hit sounds more like something else than like another hit";
}

}  // namespace
}  // namespace qm
