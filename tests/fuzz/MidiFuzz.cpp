// A music score, read as the music tool reads it.
//
// Property: a song the reader accepts ends no earlier than its last event,
// and written back as a MIDI file reads back to the same song: the same
// tempo changes and, channel by channel, the same events in the same order
// (a note-off keeps no velocity when written).

#include <vector>

#include "FuzzSupport.h"
#include "music/MidiFile.h"

namespace qm::fuzz {
namespace {

using tools::MidiEvent;
using tools::MidiSong;

// The events of one channel (or, for -1, the tempo changes), note-off velocities dropped.
std::vector<MidiEvent> Lane(const MidiSong& song, int channel) {
    std::vector<MidiEvent> out;
    for (MidiEvent e : song.events) {
        const bool tempo = e.kind == MidiEvent::Kind::tempo;
        if (tempo ? channel != -1 : e.channel != channel) continue;
        if (e.kind == MidiEvent::Kind::noteOff) e.data2 = 0;
        if (tempo) e.channel = 0;
        out.push_back(e);
    }
    return out;
}

bool Same(const std::vector<MidiEvent>& a, const std::vector<MidiEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].tick != b[i].tick || a[i].kind != b[i].kind || a[i].channel != b[i].channel ||
            a[i].data1 != b[i].data1 || a[i].data2 != b[i].data2 ||
            a[i].microsecondsPerBeat != b[i].microsecondsPerBeat)
            return false;
    }
    return true;
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    std::string error;
    const auto song = tools::ReadMidi(fuzz::Text(data, size), error);
    if (!song) {
        QM_FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const tools::MidiEvent& e : song->events) QM_FUZZ_CHECK(e.tick <= song->endTick);
    const auto again = tools::ReadMidi(tools::WriteMidi(*song), error);
    QM_FUZZ_CHECK(again.has_value());
    QM_FUZZ_CHECK(again->ticksPerBeat == song->ticksPerBeat && again->endTick == song->endTick);
    for (int lane = -1; lane < 16; ++lane)
        QM_FUZZ_CHECK(fuzz::Same(fuzz::Lane(*again, lane), fuzz::Lane(*song, lane)));
    return 0;
}
