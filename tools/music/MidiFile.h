#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tools {

/// One channel message or tempo change of a song, at an absolute time.
struct MidiEvent {
    enum class Kind : std::uint8_t { noteOff, noteOn, program, control, tempo };

    std::uint32_t tick = 0;  ///< from the song's start, in ticksPerBeat units
    Kind kind = Kind::noteOn;
    std::uint8_t channel = 0;               ///< 0..15 (9 is the General MIDI drum kit)
    std::uint8_t data1 = 0;                 ///< key, program or controller number
    std::uint8_t data2 = 0;                 ///< velocity or controller value
    std::uint32_t microsecondsPerBeat = 0;  ///< tempo events only
};

/// A song as the renderer needs it: events of every track merged, and the
/// tick where it ends, which is where a looping song starts again.
struct MidiSong {
    std::uint16_t ticksPerBeat = 480;
    std::uint32_t endTick = 0;                 ///< the last track's end-of-track time
    std::vector<MidiEvent> events;             ///< sorted by tick (stable: file order within a tick)
    std::array<std::string, 16> channelNames;  ///< the name of the track that holds each channel
};

/// A Standard MIDI File, format 1: a first track with the tempo changes and
/// one track per channel used, each named, each ending at `song.endTick`.
/// Bytes are a pure function of the song.
std::string WriteMidi(const MidiSong& song);

/// Reads a Standard MIDI File of format 0 or 1 with a beat-based time
/// division. Running status, meta and system-exclusive events are read
/// (the latter two skipped except tempo, track name and end of track); a note-on
/// of velocity 0 becomes a note-off. Anything truncated, malformed or of an
/// unsupported form gives nullopt and a reason in `error` that names the
/// byte offset.
std::optional<MidiSong> ReadMidi(std::string_view bytes, std::string& error);

/// Seconds from the start to `tick`, following the song's tempo changes
/// (120 beats a minute until the first one).
double SecondsAt(const MidiSong& song, std::uint32_t tick);

}  // namespace qm::tools
