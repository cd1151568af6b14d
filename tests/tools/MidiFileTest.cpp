// The music's scores as files: written and read back unchanged, read as the
// format has them (running status, note-ons of velocity 0, tempo changes),
// and anything damaged refused with where it broke.

#include <gtest/gtest.h>

#include <string>

#include "music/MidiFile.h"
#include "music/Score.h"

namespace qm::tools {
namespace {

// Two bars of four beats with a melody on channel 0 and drums on channel 9, so both the lone
// channel and the split between tracks get exercised. The last note, D5, is over by beat 6, which
// leaves silence before the end at beat 8. The check on the errors is not fatal: a bad phrase
// marks the calling test as failed and the song is still returned.
MidiSong SmallSong() {
    Score score(150.0, 4, 2);
    score.Part(0, "Lead", 73, 100, 64, 40);
    score.Part(9, "Drums", 0, 90, 64, 20);
    score.Phrase(0, 0.0, "C5:1 [E5 G5]:0.5 r:2.5 | D5:2", 90);
    score.Drums(0.0, 36, "x...X...", 80);
    EXPECT_TRUE(score.errors().empty());
    return score.Song();
}

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error, and
// appends one at a time so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A format-0 file of one track holding `body` (without the end of track).
std::string OneTrack(const std::string& body, int ticksPerBeat = 96) {
    // A delta of 0 and then the end-of-track event, so the track ends on the tick of the body's
    // last event.
    std::string track = body + Bytes({0x00, 0xFF, 0x2F, 0x00});
    // Header length 6, format 0, one track, then the ticks per beat with the high byte first: 96
    // becomes 0, 96.
    std::string file =
        "MThd" + Bytes({0, 0, 0, 6, 0, 0, 0, 1, ticksPerBeat >> 8, ticksPerBeat & 0xFF}) + "MTrk";
    // The length counts the end-of-track bytes too: a body of 7 bytes is announced as 0, 0, 0, 11.
    const auto n = static_cast<unsigned>(track.size());
    file += Bytes({static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 0xFF),
                   static_cast<int>((n >> 8) & 0xFF), static_cast<int>(n & 0xFF)});
    return file + track;
}

// Compares the tempo value for notes as well, so an event of either sort has to match in each
// field.
bool SameEvent(const MidiEvent& a, const MidiEvent& b) {
    return a.tick == b.tick && a.kind == b.kind && a.channel == b.channel && a.data1 == b.data1 &&
           a.data2 == b.data2 && a.microsecondsPerBeat == b.microsecondsPerBeat;
}

TEST(MidiFile, WhatIsWrittenReadsBackEventForEvent) {
    const MidiSong song = SmallSong();
    std::string error;
    const auto read = ReadMidi(WriteMidi(song), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ticksPerBeat, song.ticksPerBeat);
    // The end comes from the two bars and not from the last note, so the silent beats after D5
    // must survive the trip.
    EXPECT_EQ(read->endTick, 8u * 480u);
    EXPECT_EQ(read->channelNames[0], "Lead");
    EXPECT_EQ(read->channelNames[9], "Drums");
    // The reader merges the tracks (tempo first, then channel by channel), so
    // events are compared a channel at a time; note-offs keep no velocity.
    for (int channel = 0; channel < 16; ++channel) {
        // Tempo events are counted with channel 0 whatever their channel field holds, so each
        // lands in just one of the sixteen comparisons.
        const auto ofChannel = [channel](const MidiSong& s) {
            std::vector<MidiEvent> out;
            // A copy, because the velocity of a note-off is cleared below and the song must stay
            // as it was.
            for (MidiEvent e : s.events) {
                if (e.kind == MidiEvent::Kind::tempo ? channel != 0 : e.channel != channel) continue;
                if (e.kind == MidiEvent::Kind::noteOff) e.data2 = 0;
                out.push_back(e);
            }
            return out;
        };
        const std::vector<MidiEvent> written = ofChannel(song), back = ofChannel(*read);
        // Fatal, since the loop below indexes both lists by the length of the first.
        ASSERT_EQ(back.size(), written.size()) << "channel " << channel;
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_TRUE(SameEvent(back[i], written[i])) << "channel " << channel << ", event " << i;
    }
    // Compares bytes, so the different order of events in the song that was read must not show in
    // what is written from it.
    EXPECT_EQ(WriteMidi(*read), WriteMidi(song)) << "a second trip changes nothing";
}

TEST(MidiFile, RunningStatusAndSilentNoteOnsAreRead) {
    // Note on 60, then (running status) note on 60 at velocity 0 a beat later.
    const std::string file = OneTrack(Bytes({0x00, 0x91, 60, 100, 0x60, 60, 0}));
    std::string error;
    // The second event has no status byte: 0x60 is its delta of 96 ticks, and 60, 0 are the key
    // and velocity under the earlier 0x91. The low half of 0x91 is the channel counted from zero,
    // hence channel 1 below.
    const auto song = ReadMidi(file, error);
    ASSERT_TRUE(song) << error;
    // The end of the track sets the song's end and is not an event of its own.
    ASSERT_EQ(song->events.size(), 2u);
    EXPECT_EQ(song->events[0].kind, MidiEvent::Kind::noteOn);
    EXPECT_EQ(song->events[0].channel, 1);
    EXPECT_EQ(song->events[1].kind, MidiEvent::Kind::noteOff);
    EXPECT_EQ(song->events[1].tick, 96u);
    EXPECT_EQ(song->endTick, 96u);
}

TEST(MidiFile, SecondsFollowTheTempoChanges) {
    // 120 beats a minute for one beat, then 60.
    const std::string file = OneTrack(Bytes({0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x60, 0x90, 60, 1}));
    std::string error;
    const auto song = ReadMidi(file, error);
    ASSERT_TRUE(song) << error;
    // No tempo is set before tick 96, so the first beat runs at the format's default of 120 beats
    // a minute. The event there holds 0x0F4240, which is 1,000,000 microseconds a beat.
    EXPECT_DOUBLE_EQ(SecondsAt(*song, 0), 0.0);
    EXPECT_DOUBLE_EQ(SecondsAt(*song, 96), 0.5);
    EXPECT_DOUBLE_EQ(SecondsAt(*song, 192), 1.5);
    // Tick 240 lies past the song's end at 192, and the last tempo carries on: 0.5 s for the first
    // 96 ticks, then 144 / 96 = 1.5 s.
    EXPECT_DOUBLE_EQ(SecondsAt(*song, 240), 2.0);
}

TEST(MidiFile, DamagedFilesAreRefusedSayingWhere) {
    // The first five rows break at or right after the header. The others go through OneTrack, so
    // header and track length are right and only the body is at fault. A delta time may take four
    // bytes at most, and 0x81 has the bit that says another byte follows.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "MThd"},
        {"another format", "RIFF0000WAVEfmt ", "MThd"},
        {"format 2", "MThd" + Bytes({0, 0, 0, 6, 0, 2, 0, 1, 0, 96}), "format 2"},
        {"time-code timing", "MThd" + Bytes({0, 0, 0, 6, 0, 0, 0, 1, 0xE7, 0x28}), "time-code"},
        {"no track", "MThd" + Bytes({0, 0, 0, 6, 0, 0, 0, 1, 0, 96}), "fewer tracks"},
        {"data with no status", OneTrack(Bytes({0x00, 60, 100})), "no status"},
        {"a data byte above 127", OneTrack(Bytes({0x00, 0x90, 0x80, 100})), "above 127"},
        {"a delta time of five bytes", OneTrack(Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1})), "delta"},
        {"a tempo of zero", OneTrack(Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})), "zero"},
        {"a system message", OneTrack(Bytes({0x00, 0xF2, 0, 0})), "system message"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, so a message cannot be left over from the row before.
        std::string error;
        EXPECT_FALSE(ReadMidi(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(MidiFile, EveryCutShortCopyOfAGoodFileIsRefused) {
    const std::string whole = WriteMidi(SmallSong());
    // Runs from the empty file to the one lacking just its last byte; the whole file is left out
    // because it is good.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::string error;
        EXPECT_FALSE(ReadMidi(whole.substr(0, length), error)) << "cut to " << length << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qm::tools
