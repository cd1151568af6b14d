// The music as the game gets it: the scores and clips kept in the tree are
// exactly what the tool makes today (the same bytes on every run), and every
// loop joins at its end without a seam, because the ring after the end is
// folded onto the start.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "music/LoopRenderer.h"
#include "music/MidiFile.h"
#include "music/Score.h"
#include "music/Themes.h"
#include "platform/audio/WavFile.h"
#include "support/SoundMeasures.h"
#include "support/TestFiles.h"

#ifndef QM_MAKE_MUSIC
#error "QM_MAKE_MUSIC must name the music tool"
#endif
#ifndef QM_SOURCE_DIR
#error "QM_SOURCE_DIR must name the source tree"
#endif

namespace qm::tools {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = QM_SOURCE_DIR;
constexpr int kMusicRate = 32000;  // what tools/make-music.sh renders at

// Binary, so the bytes compare exactly. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool through the shell and returns its exit code, or -1 if the shell did not exit
// normally. The arguments go in as they are, so callers put their own quotes around paths. Only
// standard output is dropped; what the tool says on standard error still shows up in the test log.
int MakeMusic(const std::string& arguments) {
    const std::string command = std::string("'") + QM_MAKE_MUSIC + "' " + arguments + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The step across a loop point against the steps within the clip.
struct Seam {
    double jump = 0.0;     ///< |first sample − last sample|
    double typical = 0.0;  ///< the step that only one in a thousand within the clip exceeds
    bool smooth() const { return jump <= typical; }
};

// Needs at least two samples of a single channel: with one there is no step to pick from.
Seam SeamOf(const std::vector<float>& x) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < x.size(); ++i)
        steps.push_back(std::fabs(static_cast<double>(x[i] - x[i - 1])));
    std::sort(steps.begin(), steps.end());
    Seam seam;
    seam.jump = std::fabs(static_cast<double>(x.front() - x.back()));
    // For 64000 samples there are 63999 steps and the index is 63935, so 63 steps lie above the
    // chosen one. Taking this instead of the maximum keeps a few sharp attacks from hiding a click
    // at the loop point.
    seam.typical = steps[steps.size() * 999 / 1000];
    return seam;
}

TEST(MusicRender, TheTreeHoldsExactlyWhatTheToolMakes) {
    test::ScopedTempDir dir;
    // Fatal, because the scores compared below are the ones this run writes into the folder.
    ASSERT_EQ(MakeMusic("compose '" + dir.Path().string() + "'"), 0);
    for (const Theme& theme : Themes()) {
        SCOPED_TRACE(theme.name);
        const fs::path score = kSource / "tools/music/scores" / (theme.name + ".mid");
        EXPECT_EQ(ReadFile(dir.Path() / (theme.name + ".mid")), ReadFile(score))
            << "the score in the tree is stale: run tools/make-music.sh";
        const fs::path rendered = dir.Path() / ("music_" + theme.name + ".wav");
        // Renders the score from the tree, not the one just composed, so a stale score and a stale
        // clip are told apart.
        ASSERT_EQ(MakeMusic("render '" + score.string() + "' '" + rendered.string() + "'"), 0);
        const std::string clip = ReadFile(kSource / "content/Audio" / ("music_" + theme.name + ".wav"));
        // Compared inside EXPECT_TRUE, so a mismatch prints the hint and not the contents of two
        // sound files.
        EXPECT_TRUE(ReadFile(rendered) == clip)
            << "the clip in the tree is not what the score renders to today: "
               "run tools/make-music.sh";
    }
}

TEST(MusicRender, EveryThemeLoadsAsAStereoLoopOfItsScoresLengthThatJoinsWithoutASeam) {
    for (const Theme& theme : Themes()) {
        SCOPED_TRACE(theme.name);
        const auto clip = WavFile::Load("Audio/music_" + theme.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->sampleRate(), kMusicRate);
        std::string error;
        const auto song = ReadMidi(ReadFile(kSource / "tools/music/scores" / (theme.name + ".mid")), error);
        ASSERT_TRUE(song) << error;
        // The clip is as long as the score to the nearest frame: the ring after the end must add
        // nothing to it.
        EXPECT_EQ(clip->frames(), std::lround(SecondsAt(*song, song->endTick) * kMusicRate));
        EXPECT_GT(clip->length(), 20.0f) << "long enough not to tire";
        const float peak = test::PeakOf(clip->samples());
        // Ties the clips in the tree to the default settings: changing the default peak means
        // rendering them again.
        EXPECT_NEAR(peak, RenderSettings{}.peak, 0.001f);
        for (int channel = 0; channel < 2; ++channel) {
            // The channels are taken apart first, since neighbours in interleaved samples are left
            // and right, not steps in time.
            const Seam seam = SeamOf(test::ChannelOf(clip->samples(), 2, channel));
            EXPECT_TRUE(seam.smooth())
                << "channel " << channel << " jumps " << seam.jump << " across the loop point, "
                << "where the music itself steps at most " << seam.typical;
        }
    }
}

// One bar of held strings whose release rings past the end.
MidiSong HeldChord() {
    // Four beats at 120 a minute last 2 s. The final 1.0 in the phrase holds the chord for its
    // full length, so its release starts right at the loop point.
    Score score(120.0, 4, 1);
    score.Part(0, "Strings", 48, 120, 64, 100);
    score.Phrase(0, 0.0, "[A3 E4 A4 C#5]:4", 120, 1.0);
    return score.Song();
}

TEST(MusicRender, ARingCutAtTheEndClicksAndFoldingItOntoTheStartMendsTheSeam) {
    RenderSettings settings;
    std::string error;
    const auto folded = RenderLoop(HeldChord(), settings, error);
    ASSERT_TRUE(folded) << error;
    // The one setting that differs between the two renders, so any change at the seam comes from
    // the folding.
    settings.foldTail = false;
    const auto cut = RenderLoop(HeldChord(), settings, error);
    ASSERT_TRUE(cut) << error;
    // 2 s at 32000 frames a second; the cut render must have the same length, or the seams would
    // not be compared at the same place.
    ASSERT_EQ(folded->frames(), std::size_t{2 * 32000});
    ASSERT_EQ(cut->frames(), folded->frames());
    bool cutClicks = false;
    // Folding has to mend both channels, while a click in either one is enough to show that
    // cutting does harm.
    for (auto channel : {&StereoPcm::left, &StereoPcm::right}) {
        EXPECT_TRUE(SeamOf(*folded.*channel).smooth());
        cutClicks = cutClicks || !SeamOf(*cut.*channel).smooth();
    }
    // Guards the test itself: if the chord had no ring at its end, the folded render would be
    // smooth without proving anything.
    EXPECT_TRUE(cutClicks) << "the fixture no longer shows a cut ring";
}

TEST(MusicRender, TheSameSongRendersToTheSameSamples) {
    std::string error;
    const auto first = RenderLoop(HeldChord(), {}, error);
    const auto second = RenderLoop(HeldChord(), {}, error);
    ASSERT_TRUE(first && second) << error;
    // Exact equality of floats, with no tolerance, because the clips in the tree are compared byte
    // for byte.
    EXPECT_TRUE(first->left == second->left && first->right == second->right);
}

TEST(MusicRender, AMissingBankAndAnEmptySongAreRefused) {
    RenderSettings settings;
    // The message must name this path, so that whoever runs the tool can see which bank was not
    // found.
    settings.soundfont = "/nonexistent/bank.sf2";
    std::string error;
    EXPECT_FALSE(RenderLoop(HeldChord(), settings, error));
    EXPECT_NE(error.find("/nonexistent/bank.sf2"), std::string::npos) << error;
    EXPECT_FALSE(RenderLoop(MidiSong{}, {}, error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

TEST(MusicRender, TheRingIsAddedOntoTheStartAndARingLongerThanTheLoopWrapsAgain) {
    std::vector<float> loop = {1.0f, 2.0f, 3.0f};
    // The fourth tail sample wraps round to index 0, which gets 1 + 10 + 40 = 51; the others get 2
    // + 20 and 3 + 30.
    FoldTail(loop, std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f});
    EXPECT_EQ(loop, (std::vector<float>{51.0f, 22.0f, 33.0f}));
    std::vector<float> empty;
    // A loop with no samples has nowhere to put the ring and must stay empty.
    FoldTail(empty, std::vector<float>{1.0f});
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace qm::tools
