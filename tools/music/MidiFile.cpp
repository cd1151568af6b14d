/*
 * Turns a song into the bytes of a Standard MIDI File, parses such bytes back, and converts ticks
 * to seconds. Writing sorts a copy of the events, then builds a tempo track and one track per
 * channel, each collected in its own buffer because a chunk's length precedes its data. Reading
 * checks the header, walks the chunks and lets each track append to one shared song, which is
 * sorted after the last track. The file stores gaps between events while memory holds absolute
 * ticks, so both directions keep a running tick per track. SecondsAt depends on the events being
 * in tick order.
 */
#include "MidiFile.h"

#include <algorithm>
#include <set>

namespace qm::tools {
namespace {

// ---- writing ----

void PutU32(std::string& out, std::uint32_t v) {
    // MIDI files store numbers high byte first; shifting gives that order whatever the host's own
    // byte order is.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}
// A variable-length quantity: seven bits a byte, most significant first.
void PutVarLen(std::string& out, std::uint32_t v) {
    // The groups come out of v lowest first, so they are held here and emitted backwards, with the
    // top bit set on each byte but the last. For 200 the groups are 0x48 and 0x01, written as 0x81
    // 0x48. Five groups of seven bits are enough for any 32-bit value.
    char bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<char>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (count > 1) out.push_back(static_cast<char>(bytes[--count] | 0x80));
    out.push_back(bytes[0]);
}

// Collects one track's events and then emits them as a chunk. Events must arrive in tick order,
// and AppendTo comes last, once, because it closes the track.
class TrackWriter {
public:
    void Meta(std::uint32_t tick, std::uint8_t type, std::string_view data) {
        Delta(tick);
        body_.push_back(static_cast<char>(0xFF));
        body_.push_back(static_cast<char>(type));
        PutVarLen(body_, static_cast<std::uint32_t>(data.size()));
        body_.append(data);
    }
    void Channel(const MidiEvent& e) {
        Delta(e.tick);
        switch (e.kind) {
            case MidiEvent::Kind::noteOff:
                // A note-off is written with a fixed release velocity of 64; the event's data2 is
                // not used.
                Bytes(0x80 | e.channel, e.data1, 64);
                break;
            case MidiEvent::Kind::noteOn:
                Bytes(0x90 | e.channel, e.data1, e.data2);
                break;
            case MidiEvent::Kind::control:
                Bytes(0xB0 | e.channel, e.data1, e.data2);
                break;
            case MidiEvent::Kind::program:
                body_.push_back(static_cast<char>(0xC0 | e.channel));
                body_.push_back(static_cast<char>(e.data1 & 0x7F));
                break;
            // WriteMidi sends tempo events through Meta instead. The delta is already in the body
            // here, so a tempo event passed in would leave a gap with no event after it.
            case MidiEvent::Kind::tempo:
                break;
        }
    }
    void AppendTo(std::string& out, std::uint32_t endTick) {
        // The end-of-track event joins the body before the size is taken, so the chunk length
        // counts it. endTick must not lie before the last event written.
        Meta(endTick, 0x2F, {});
        out += "MTrk";
        PutU32(out, static_cast<std::uint32_t>(body_.size()));
        out += body_;
    }

private:
    void Delta(std::uint32_t tick) {
        // The subtraction is unsigned: a tick below last_ would wrap to a huge gap, which is why
        // WriteMidi sorts first.
        PutVarLen(body_, tick - last_);
        last_ = tick;
    }
    void Bytes(int status, int a, int b) {
        body_.push_back(static_cast<char>(status));
        body_.push_back(static_cast<char>(a & 0x7F));
        body_.push_back(static_cast<char>(b & 0x7F));
    }
    std::string body_;
    std::uint32_t last_ = 0;
};

// ---- reading ----

class Reader {
public:
    // Reads from offset up to end, which is one track's data. Positions count from the start of
    // bytes, so error messages give offsets in the whole file.
    Reader(std::string_view bytes, std::size_t offset, std::size_t end)
        : bytes_(bytes), at_(offset), end_(end) {}

    bool Done() const { return at_ >= end_; }
    std::size_t offset() const { return at_; }
    bool Byte(std::uint8_t& v) {
        if (at_ >= end_) return false;
        v = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    // Undoes PutVarLen: for 0x81 0x48, v is 1 after the first byte and then (1 << 7) | 0x48 = 200.
    // Four bytes carry 28 bits, so a result stays below 1 << 28.
    bool VarLen(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            v = (v << 7) | (b & 0x7Fu);
            if (!(b & 0x80)) return true;
        }
        return false;  // longer than the four bytes the format allows
    }
    bool Skip(std::uint32_t count, std::string_view& skipped) {
        // at_ never passes end_, so this difference cannot wrap, and a damaged length is refused
        // before anything is taken.
        if (count > end_ - at_) return false;
        skipped = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
    std::size_t end_;
};

// The casts to unsigned keep a byte of 0x80 or more from being sign-extended over the higher bits.
// Callers check beforehand that the four bytes exist.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(b[at]) << 8) |
                                      static_cast<std::uint8_t>(b[at + 1]));
}

std::string At(std::size_t offset, std::string_view what) {
    return "at byte " + std::to_string(offset) + ": " + std::string(what);
}

// Longer songs than a day are taken for damaged delta times.
constexpr std::uint32_t kMaxTick = 1u << 28;

// Reads one track's events into `song`; false with `error` set.
bool ReadTrack(Reader& r, MidiSong& song, std::string& error) {
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    std::string name;
    std::set<int> channels;
    while (true) {
        std::uint32_t delta = 0;
        if (!r.VarLen(delta)) return error = At(r.offset(), "a delta time is cut off or too long"), false;
        // tick never exceeds kMaxTick, so the subtraction cannot wrap, and testing before adding
        // keeps tick from overflowing.
        if (delta > kMaxTick - tick) return error = At(r.offset(), "the song runs past a day"), false;
        tick += delta;
        const std::size_t eventAt = r.offset();
        std::uint8_t status = 0;
        if (!r.Byte(status))
            return error = At(eventAt, "the track ends without an end-of-track event"), false;
        std::uint8_t first = 0;
        if (status < 0x80) {  // running status: this byte is the first data byte
            if (running == 0) return error = At(eventAt, "a data byte with no status before it"), false;
            // After 90 3C 64, the bytes 40 64 following the next delta are a second note-on, for
            // key 64: 0x40 is already its key, so no further first byte is read.
            first = status;
            status = running;
        } else if (status < 0xF0) {
            running = status;
            if (!r.Byte(first)) return error = At(eventAt, "a channel message is cut off"), false;
        }
        if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            std::string_view data;
            if (!r.Byte(type) || !r.VarLen(length) || !r.Skip(length, data))
                return error = At(eventAt, "a meta event is cut off"), false;
            if (type == 0x2F) {
                // Tracks may end at different ticks; the song lasts as long as the longest.
                song.endTick = std::max(song.endTick, tick);
                // The name is handed out here because a name event may come before or after the
                // notes. It goes to each channel with a stored message in this track, so a later
                // track on the same channel replaces it, and in format 0 the channels share one
                // name.
                for (int c : channels) song.channelNames[static_cast<std::size_t>(c)] = name;
                return true;
            }
            if (type == 0x03) name = std::string(data);
            if (type == 0x51) {
                if (data.size() != 3)
                    return error = At(eventAt, "a tempo event is not three bytes long"), false;
                // Three bytes, high first: 07 A1 20 gives 500000 microseconds a beat, which is 120
                // beats a minute.
                const std::uint32_t mpb =
                    (static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[0])) << 16) |
                    (static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[1])) << 8) |
                    static_cast<std::uint8_t>(data[2]);
                if (mpb == 0) return error = At(eventAt, "a tempo of zero microseconds a beat"), false;
                MidiEvent e;
                e.tick = tick;
                e.kind = MidiEvent::Kind::tempo;
                e.microsecondsPerBeat = mpb;
                song.events.push_back(e);
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            std::string_view data;
            if (!r.VarLen(length) || !r.Skip(length, data))
                return error = At(eventAt, "a system-exclusive message is cut off"), false;
            // A system-exclusive message cancels running status, so a data byte straight after it
            // is rejected.
            running = 0;
            continue;
        }
        if (status >= 0xF0) return error = At(eventAt, "a system message that has no place in a file"), false;

        const int type = status & 0xF0;
        // Program change and channel pressure carry one data byte. Reading a second would swallow
        // the next delta time and put the rest of the track out of step.
        const bool twoBytes = type != 0xC0 && type != 0xD0;
        std::uint8_t second = 0;
        if (twoBytes && !r.Byte(second)) return error = At(eventAt, "a channel message is cut off"), false;
        if (first >= 0x80 || second >= 0x80) return error = At(eventAt, "a data byte above 127"), false;
        MidiEvent e;
        e.tick = tick;
        e.channel = status & 0x0F;
        e.data1 = first;
        e.data2 = second;
        switch (type) {
            case 0x80:
                e.kind = MidiEvent::Kind::noteOff;
                break;
            case 0x90:
                // Files often end notes this way because the note-on status can then stay in force
                // as running status.
                e.kind = second == 0 ? MidiEvent::Kind::noteOff : MidiEvent::Kind::noteOn;
                break;
            case 0xB0:
                e.kind = MidiEvent::Kind::control;
                break;
            case 0xC0:
                e.kind = MidiEvent::Kind::program;
                break;
            default:
                // This continues the while loop, past the push below. The data bytes are already
                // consumed, so the next delta is read from the right place.
                continue;  // aftertouch, channel pressure, pitch bend: not rendered
        }
        channels.insert(e.channel);
        song.events.push_back(e);
    }
}

}  // namespace

std::string WriteMidi(const MidiSong& song) {
    std::vector<MidiEvent> events = song.events;
    // Stable, so events on the same tick keep the order the song gave them, for instance a release
    // before a new strike of the same key.
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    std::uint32_t endTick = song.endTick;
    // Moves the end out to the last event if needed; otherwise the gap before end-of-track would
    // wrap.
    if (!events.empty()) endTick = std::max(endTick, events.back().tick);

    // An ordered set, so tracks follow in rising channel number and the output does not depend on
    // which channel plays first.
    std::set<int> used;
    for (const MidiEvent& e : events)
        if (e.kind != MidiEvent::Kind::tempo) used.insert(e.channel & 0x0F);

    std::string out = "MThd";
    PutU32(out, 6);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(1 + used.size()));
    // The top bit of this field would mark time-code timing, so it is kept clear.
    PutU16(out, static_cast<std::uint16_t>(song.ticksPerBeat & 0x7FFF));

    TrackWriter tempo;
    for (const MidiEvent& e : events) {
        if (e.kind != MidiEvent::Kind::tempo) continue;
        const std::uint32_t v = e.microsecondsPerBeat & 0xFFFFFF;
        const char data[3] = {static_cast<char>(v >> 16), static_cast<char>((v >> 8) & 0xFF),
                              static_cast<char>(v & 0xFF)};
        // The length is given explicitly because the tempo bytes may include zeros.
        tempo.Meta(e.tick, 0x51, std::string_view(data, 3));
    }
    tempo.AppendTo(out, endTick);

    for (int channel : used) {
        TrackWriter track;
        const std::string& name = song.channelNames[static_cast<std::size_t>(channel)];
        if (!name.empty()) track.Meta(0, 0x03, name);
        for (const MidiEvent& e : events)
            if (e.kind != MidiEvent::Kind::tempo && (e.channel & 0x0F) == channel) track.Channel(e);
        track.AppendTo(out, endTick);
    }
    return out;
}

std::optional<MidiSong> ReadMidi(std::string_view bytes, std::string& error) {
    // 14 bytes cover the chunk head and the three header fields, so the fixed offsets below stay
    // in range.
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd")
        return error = "not a MIDI file: it does not start with an 'MThd' header", std::nullopt;
    const std::uint32_t headerLength = U32(bytes, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        return error = At(4, "the header's length is wrong"), std::nullopt;
    const std::uint16_t format = U16(bytes, 8);
    const std::uint16_t tracks = U16(bytes, 10);
    const std::uint16_t division = U16(bytes, 12);
    if (format > 1) return error = At(8, "format 2 (independent patterns) is not played"), std::nullopt;
    if (division & 0x8000) return error = At(12, "time-code timing is not played; use beats"), std::nullopt;
    if (division == 0) return error = At(12, "zero ticks a beat"), std::nullopt;
    if (tracks == 0) return error = At(10, "no tracks"), std::nullopt;

    MidiSong song;
    song.ticksPerBeat = division;
    // Uses the declared length, not 6, so a longer header is stepped over whole.
    std::size_t at = 8 + headerLength;
    int read = 0;
    while (read < tracks) {
        // at never passes the end of the bytes: the header check and the chunk check below both
        // ensure it.
        if (bytes.size() - at < 8) return error = At(at, "fewer tracks than the header says"), std::nullopt;
        const std::uint32_t length = U32(bytes, at + 4);
        if (length > bytes.size() - at - 8)
            return error = At(at, "a chunk runs past the end of the file"), std::nullopt;
        if (bytes.substr(at, 4) == "MTrk") {
            Reader r(bytes, at + 8, at + 8 + length);
            if (!ReadTrack(r, song, error)) return std::nullopt;
            ++read;
        }  // chunks of other kinds are skipped, as the format asks
        // Goes by the chunk's length, not by where ReadTrack stopped, so bytes after an
        // end-of-track event are passed over.
        at += 8 + length;
    }
    // Tracks were appended one after another. A stable merge keeps earlier tracks first within a
    // tick, so tempo changes from the first track precede notes there.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    return song;
}

// Adds up the stretches between tempo changes. With 480 ticks a beat, 500000 microseconds from
// tick 0 and 1000000 from tick 960, tick 1440 is 960 ticks at 0.5 s a beat plus 480 at 1 s a beat,
// so 2 seconds. ticksPerBeat must not be zero.
double SecondsAt(const MidiSong& song, std::uint32_t tick) {
    double seconds = 0.0;
    std::uint32_t from = 0;
    double secondsPerTick = 0.5 / song.ticksPerBeat;  // 120 beats a minute
    for (const MidiEvent& e : song.events) {
        if (e.kind != MidiEvent::Kind::tempo) continue;
        // A change at tick itself affects what follows, not the time up to it. Stopping here also
        // keeps from at or below tick.
        if (e.tick >= tick) break;
        seconds += (e.tick - from) * secondsPerTick;
        from = e.tick;
        secondsPerTick = e.microsecondsPerBeat * 1e-6 / song.ticksPerBeat;
    }
    return seconds + (tick - from) * secondsPerTick;
}

}  // namespace qm::tools
