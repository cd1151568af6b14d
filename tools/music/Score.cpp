/*
 * Turns themes written as short text into a MidiSong. Phrases and drum patterns are parsed into
 * notes at beat positions, and each note becomes an on and an off event in ticks; channel setup is
 * kept apart until Song merges the two lists. Mistakes in the text do not stop the work: they
 * gather in one error list, which should be looked at before the song is used, as the faulty notes
 * are missing from it.
 */
#include "Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm::tools {
namespace {

constexpr double kSixteenth = 0.25;  // beats
constexpr double kSlack = 1e-9;      // beats: sums of written lengths are exact in binary, this is for safety

// Splits at spaces and newlines but keeps a bracketed chord whole with its length: "C4:2 [C4 E4]:1
// r" gives three tokens. An unclosed bracket takes the rest of the text. The tokens are views into
// text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        std::size_t end = at;
        if (end < text.size() && text[end] == '[') {
            end = text.find(']', end);
            end = end == std::string_view::npos ? text.size() : end + 1;
        }
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        if (end > at) tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

std::optional<double> ParseLength(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "2x" fails. Writing the test as !(value > 0.0) also
    // rejects NaN.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0) || value > 64.0)
        return std::nullopt;
    return value;
}

// Order within one tick. Programs and controllers come before the notes they shape, and a release
// comes before a strike; the other way round, a repeated key would be silenced by the end of its
// predecessor.
int Rank(MidiEvent::Kind kind) {
    switch (kind) {
        case MidiEvent::Kind::tempo:
            return 0;
        case MidiEvent::Kind::program:
            return 1;
        case MidiEvent::Kind::control:
            return 2;
        case MidiEvent::Kind::noteOff:
            return 3;
        case MidiEvent::Kind::noteOn:
            return 4;
    }
    return 5;
}

// Values out of range are clamped rather than reported.
MidiEvent Channel(MidiEvent::Kind kind, std::uint32_t tick, int channel, int a, int b) {
    MidiEvent e;
    e.tick = tick;
    e.kind = kind;
    e.channel = static_cast<std::uint8_t>(std::clamp(channel, 0, 15));
    e.data1 = static_cast<std::uint8_t>(std::clamp(a, 0, 127));
    e.data2 = static_cast<std::uint8_t>(std::clamp(b, 0, 127));
    return e;
}

}  // namespace

std::optional<int> ParseKey(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int key = kSemitones[name[0] - 'A'];
    std::size_t at = 1;
    // Note letters are capitals, so a small b here can only be a flat.
    if (name[at] == '#' || name[at] == 'b') key += name[at++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    if (error != std::errc() || end != name.data() + name.size() || at == name.size()) return std::nullopt;
    // C4 is 0 + 5 * 12 = 60 and Bb3 is 11 - 1 + 4 * 12 = 58. Octave -1 is accepted, so C-1 is key
    // 0; the highest name that fits is G9, 127.
    key += (octave + 1) * 12;
    if (key < 0 || key > 127) return std::nullopt;
    return key;
}

Score::Score(double beatsPerMinute, int beatsPerBar, int bars)
    : beatsPerMinute_(beatsPerMinute), beatsPerBar_(beatsPerBar), bars_(bars) {}

std::uint32_t Score::Tick(double beat) const {
    return static_cast<std::uint32_t>(std::lround(std::max(0.0, beat) * kTicksPerBeat));
}

void Score::CheckBar(double beat, std::string_view text) {
    const double inBar = std::fmod(beat, beatsPerBar_);
    // A sum that falls a hair short of the bar leaves a remainder near beatsPerBar_ instead of 0,
    // so both ends are tested. In four-beat bars, beat 8 passes and beat 6 is reported.
    if (inBar > kSlack && beatsPerBar_ - inBar > kSlack) {
        errors_.push_back("a bar line at beat " + std::to_string(beat) +
                          ", inside a bar, in: " + std::string(text));
    }
}

void Score::Part(int channel, std::string name, int program, int volume, int pan, int reverb, int chorus) {
    names_[static_cast<std::size_t>(std::clamp(channel, 0, 15))] = std::move(name);
    // Channel 9 is the drum kit and gets no program change.
    if (channel != 9) setup_.push_back(Channel(MidiEvent::Kind::program, 0, channel, program, 0));
    setup_.push_back(Channel(MidiEvent::Kind::control, 0, channel, 7, volume));
    setup_.push_back(Channel(MidiEvent::Kind::control, 0, channel, 10, pan));
    setup_.push_back(Channel(MidiEvent::Kind::control, 0, channel, 91, reverb));
    setup_.push_back(Channel(MidiEvent::Kind::control, 0, channel, 93, chorus));
}

void Score::Note(int channel, double beat, double length, int key, int velocity) {
    // A note past the end is reported and dropped; kept, its release would make WriteMidi move the
    // end of the song and so lengthen the loop.
    if (beat + length > lengthBeats() + kSlack) {
        errors_.push_back("a note of key " + std::to_string(key) + " at beat " + std::to_string(beat) +
                          " sounds past the song's end");
        return;
    }
    // At least 1, because a note-on of velocity 0 reads back as a note-off.
    notes_.push_back(
        Channel(MidiEvent::Kind::noteOn, Tick(beat), channel, key, std::clamp(velocity, 1, 127)));
    // The end is rounded from its own beat, not from the rounded start, so a note that starts
    // where this one stops lands on the same tick.
    notes_.push_back(Channel(MidiEvent::Kind::noteOff, Tick(beat + length), channel, key, 0));
}

// Returns the beat after the last token, so calls can be chained. A length holds until the next
// one is written: from beat 8, "C4:0.5 D4 r:1 [E4 G4]:2" puts C4 at 8, D4 at 8.5, a rest at 9 and
// the chord at 10, and returns 12.
double Score::Phrase(int channel, double beat, std::string_view text, int velocity, double articulation) {
    double length = 1.0;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            CheckBar(beat, text);
            continue;
        }
        const std::size_t colon = token.rfind(':');
        std::string_view what = token.substr(0, colon);
        if (colon != std::string_view::npos) {
            const auto written = ParseLength(token.substr(colon + 1));
            if (!written) {
                errors_.push_back("a bad length in '" + std::string(token) + "' in: " + std::string(text));
                // A token with a bad length adds no time and leaves the current length as it was.
                continue;
            }
            length = *written;
        }
        std::vector<std::string_view> keys;
        if (what.size() > 2 && what.front() == '[' && what.back() == ']') {
            keys = Tokens(what.substr(1, what.size() - 2));
        } else if (what != "r") {
            keys.push_back(what);
        }
        for (std::string_view name : keys) {
            if (const auto key = ParseKey(name)) {
                // Articulation shortens or stretches the sound alone; the beat below still moves
                // by the full written length.
                Note(channel, beat, length * articulation, *key, velocity);
            } else {
                errors_.push_back("an unknown note '" + std::string(name) + "' in: " + std::string(text));
            }
        }
        beat += length;
    }
    return beat;
}

void Score::Drums(double beat, int key, std::string_view steps, int velocity) {
    for (char step : steps) {
        if (step == '|') {
            CheckBar(beat, steps);
            continue;
        }
        // With velocity 100, X strikes at 120, x at 100 and o at 50. Note caps the accent at 127.
        const int strength = step == 'X'   ? velocity + 20
                             : step == 'x' ? velocity
                             : step == 'o' ? velocity / 2
                                           : 0;
        if (step != '.' && strength == 0)
            errors_.push_back(std::string("an unknown drum step '") + step + "' in: " + std::string(steps));
        if (strength > 0) Note(9, beat, kSixteenth, key, strength);
        // Rests and unknown steps take their time too, so 16 steps fill four beats. Bar lines take
        // none.
        beat += kSixteenth;
    }
}

MidiSong Score::Song() const {
    MidiSong song;
    song.ticksPerBeat = kTicksPerBeat;
    song.endTick = Tick(lengthBeats());
    song.channelNames = names_;
    MidiEvent tempo;
    tempo.kind = MidiEvent::Kind::tempo;
    // Microseconds a beat: 120 beats a minute gives 500000.
    tempo.microsecondsPerBeat = static_cast<std::uint32_t>(std::lround(60e6 / beatsPerMinute_));
    song.events.push_back(tempo);
    song.events.insert(song.events.end(), setup_.begin(), setup_.end());
    song.events.insert(song.events.end(), notes_.begin(), notes_.end());
    // Stable, so events of equal tick and kind stay in the order they were written, and the same
    // score gives the same song.
    std::stable_sort(song.events.begin(), song.events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : Rank(a.kind) < Rank(b.kind);
    });
    return song;
}

}  // namespace qm::tools
