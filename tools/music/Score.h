#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MidiFile.h"

namespace qm::tools {

/// A key written as a note name: a letter, an optional '#' or 'b' and an
/// octave, with C4 = 60 (middle C): "A4" is 69, "C#5" 73, "Bb2" 46.
/// nullopt for anything else or a key outside 0..127.
std::optional<int> ParseKey(std::string_view name);

/// Music written a phrase at a time, in beats, for a fixed tempo and metre,
/// and turned into a MIDI song whose end is the loop point.
///
/// Phrases are text, tokens split by spaces:
///   `D5:1.5`        a note and its length in beats (the length carries on
///                   to the tokens after it until another is written)
///   `r:0.5`         a rest
///   `[D3 F3 A3]:4`  a chord, every key for the same length
///   `|`             a bar line: checked to fall on a bar's start
/// Drum lines are one character per sixteenth note: `X` accented, `x`
/// normal, `o` soft, `.` nothing, `|` a bar line (checked like the above).
///
/// A mistake (an unknown token, a bar line off the bar, a note past the
/// end) is kept in errors() with the phrase and token; the song is made anyway.
class Score {
public:
    /// `bars` of `beatsPerBar` beats at `beatsPerMinute`.
    Score(double beatsPerMinute, int beatsPerBar, int bars);

    /// Names channel `channel` (0..15; 9 is the drum kit) and sets its General
    /// MIDI `program` (0-based), volume, pan (64 is the middle), reverb and
    /// chorus sends (controller values 0..127), at the song's start.
    void Part(int channel, std::string name, int program, int volume, int pan, int reverb, int chorus = 0);

    /// One note; `length` in beats, `velocity` 1..127.
    void Note(int channel, double beat, double length, int key, int velocity);

    /// A phrase from `beat` on; notes sound for `articulation` of their
    /// written length (1 is legato, 0.5 staccato). Returns the beat after it.
    double Phrase(int channel, double beat, std::string_view text, int velocity, double articulation = 0.92);

    /// A drum line for kit key `key` from `beat` on (a hit sounds a sixteenth).
    void Drums(double beat, int key, std::string_view steps, int velocity);

    int beatsPerBar() const { return beatsPerBar_; }
    /// Beats in the whole song: where it loops.
    double lengthBeats() const { return static_cast<double>(beatsPerBar_) * bars_; }
    const std::vector<std::string>& errors() const { return errors_; }

    /// The song: a tempo event, each part's set-up, every note (a note-off
    /// before a note-on at the same tick), ending at lengthBeats().
    MidiSong Song() const;

    static constexpr int kTicksPerBeat = 480;

private:
    std::uint32_t Tick(double beat) const;
    void CheckBar(double beat, std::string_view text);

    double beatsPerMinute_;
    int beatsPerBar_;
    int bars_;
    std::vector<MidiEvent> setup_;
    std::vector<MidiEvent> notes_;
    std::array<std::string, 16> names_;
    std::vector<std::string> errors_;
};

}  // namespace qm::tools
