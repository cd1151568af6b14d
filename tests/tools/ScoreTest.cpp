// Music written as text: note names, lengths that carry on, chords, rests,
// drum lines, and the mistakes a composer makes, caught with where they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/Score.h"
#include "music/Themes.h"

namespace qm::tools {
namespace {

// An `off` of 0 marks a note that is still sounding. That cannot be mistaken for a real end, as a
// note that sounds at all ends after tick 0.
struct Sounded {
    std::uint32_t on, off;
    int key, velocity;
};

// Every note of `song` on `channel`, in order of its start.
std::vector<Sounded> Notes(const MidiSong& song, int channel) {
    // Starts come out in order because the song's events are walked in theirs.
    std::vector<Sounded> notes;
    for (const MidiEvent& e : song.events) {
        if (e.channel != channel) continue;
        if (e.kind == MidiEvent::Kind::noteOn) notes.push_back({e.tick, 0, e.data1, e.data2});
        if (e.kind == MidiEvent::Kind::noteOff) {
            // A note-off closes the earliest open note on its key, so repeated notes on one key
            // pair up first with first.
            for (Sounded& n : notes)
                if (n.key == e.data1 && n.off == 0) {
                    n.off = e.tick;
                    break;
                }
        }
    }
    return notes;
}

TEST(Score, NoteNamesAreKeysWithMiddleCAtSixty) {
    // Each octave is 12 keys and C-1 is 0, so Bb2 is 3 * 12 + 10 = 46. G9 is 127, the highest key
    // there is, which makes G#9 one too many. Lower-case letters, a missing octave and trailing
    // characters are refused too.
    const struct {
        const char* name;
        std::optional<int> key;
    } cases[] = {
        {"C4", 60},           {"A4", 69},           {"C#5", 73},           {"Bb2", 46},
        {"C-1", 0},           {"G9", 127},          {"G#9", std::nullopt}, {"H4", std::nullopt},
        {"C", std::nullopt},  {"c4", std::nullopt}, {"C4x", std::nullopt}, {"#4", std::nullopt},
        {"Cb", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseKey(c.name), c.key) << c.name;
}

TEST(Score, LengthsCarryOnChordsSoundTogetherAndRestsWait) {
    Score score(120.0, 4, 2);
    // D4 has no length and takes over the 1 of C4. The first bar adds up to 1 + 1 + 0.5 + 1.5 = 4
    // beats, so the bar line falls where it may. The last argument, 0.5, makes each note sound for
    // half its length.
    const double end = score.Phrase(3, 0.0, "C4:1 D4 [E4 G4]:0.5 r:1.5 | A4:2", 80, 0.5);
    // The end is where the next phrase would start, 4 + 2 beats, although A4 falls silent at beat
    // 5.
    EXPECT_DOUBLE_EQ(end, 6.0);
    EXPECT_TRUE(score.errors().empty());
    const auto notes = Notes(score.Song(), 3);
    // Five because the chord counts as two notes; fatal, since the loop below indexes that many.
    ASSERT_EQ(notes.size(), 5u);
    const std::uint32_t beat = Score::kTicksPerBeat;
    // The halved lengths leave gaps: D4 fills beat 1 to 2 but stops at 1.5, and the chord of half
    // a beat sounds for a quarter.
    const Sounded expected[] = {{0, beat / 2, 60, 80},
                                {beat, beat + beat / 2, 62, 80},
                                {2 * beat, 2 * beat + beat / 4, 64, 80},
                                {2 * beat, 2 * beat + beat / 4, 67, 80},
                                {4 * beat, 5 * beat, 69, 80}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(notes[i].on, expected[i].on) << i;
        EXPECT_EQ(notes[i].off, expected[i].off) << i;
        EXPECT_EQ(notes[i].key, expected[i].key) << i;
    }
}

TEST(Score, DrumStepsAreSixteenthsWithThreeStrengths) {
    Score score(120.0, 4, 1);
    // Eight steps make two beats, so the closing bar line comes in the middle of a four-beat bar.
    // That is reported, yet the three hits are kept and checked below.
    score.Drums(0.0, 38, "X.x.o...|", 60);
    EXPECT_EQ(score.errors().size(), 1u) << "the bar line after two beats is inside the bar";
    // Drums takes no channel; its notes go to channel 9, counted from zero.
    const auto notes = Notes(score.Song(), 9);
    ASSERT_EQ(notes.size(), 3u);
    // The given velocity of 60 is that of a plain x; X is louder at 80 and o softer at 30. The x
    // is the third step, two sixteenths in, hence half a beat.
    EXPECT_EQ(notes[0].velocity, 80);
    EXPECT_EQ(notes[1].velocity, 60);
    EXPECT_EQ(notes[1].on, Score::kTicksPerBeat / 2);
    EXPECT_EQ(notes[2].velocity, 30);
}

TEST(Score, MistakesAreKeptWithTheirPhrase) {
    const struct {
        const char* what;
        const char* phrase;
        const char* says;
    } cases[] = {
        {"an unknown note", "C4:1 X4:1", "X4"},
        {"a bad length", "C4:zero", "C4:zero"},
        {"a length of nothing", "C4:0", "C4:0"},
        {"a bar line inside a bar", "C4:3 | D4:1", "inside a bar"},
        {"a note past the end", "C4:8 D4:1", "past the song's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new score for each row, so errors do not add up. Its two bars hold 8 beats, which C4:8
        // fills exactly, leaving D4 as the note past the end.
        Score score(120.0, 4, 2);
        score.Phrase(0, 0.0, c.phrase, 80);
        // Exactly one: a mistake must not set off further errors in the rest of its phrase. Fatal,
        // because the first one is read next.
        ASSERT_EQ(score.errors().size(), 1u);
        EXPECT_NE(score.errors()[0].find(c.says), std::string::npos) << score.errors()[0];
    }
}

TEST(Score, ANoteEndsBeforeTheNextStartsOnTheSameKey) {
    Score score(120.0, 4, 1);
    // With 1.0 the first C4 lasts right up to the second, so its end and the next start share a
    // tick.
    score.Phrase(0, 0.0, "C4:1 C4:1", 80, 1.0);
    const MidiSong song = score.Song();
    std::vector<MidiEvent::Kind> atBeatOne;
    for (const MidiEvent& e : song.events)
        if (e.tick == Score::kTicksPerBeat) atBeatOne.push_back(e.kind);
    // The order within the tick matters: the other way round, the note-off would silence the note
    // that had just begun.
    EXPECT_EQ(atBeatOne, (std::vector<MidiEvent::Kind>{MidiEvent::Kind::noteOff, MidiEvent::Kind::noteOn}));
}

TEST(Score, TheThemesAreWrittenWithoutAMistakeAndEndOnTheirLastBar) {
    for (const Theme& theme : Themes()) {
        SCOPED_TRACE(theme.name);
        // The message after << is only built when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(theme.score.errors().empty()) << theme.score.errors().front();
        const MidiSong song = theme.score.Song();
        // The end follows from the theme's length in beats, whether or not a note lasts that long.
        EXPECT_EQ(song.endTick, static_cast<std::uint32_t>(theme.score.lengthBeats() * Score::kTicksPerBeat));
        EXPECT_GE(Notes(song, 0).size(), 20u) << "a tune";
        EXPECT_FALSE(Notes(song, 9).empty()) << "drums";
    }
}

}  // namespace
}  // namespace qm::tools
