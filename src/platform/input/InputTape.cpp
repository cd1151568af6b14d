/*
 * Holds a run's input as frame times and events, and turns it into line-based text and back. Frame
 * times are kept as runs, one entry for each change, so a steady frame rate costs a single entry.
 * Write merges runs and events by frame and closes with a 'frames' total; Read takes such text
 * line by line, splits it into fields, parses each event, checks it with Input::IsUsable and gives
 * up at the first bad line. EventLine and ParseEvent are the two halves of one format, so a change
 * to one needs the same change in the other.
 */
#include "platform/input/InputTape.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace qm {
namespace {

// Without a precision argument, to_chars writes the shortest text that from_chars reads back as
// exactly the same float (0.1f gives "0.1"), so a frame time or position survives the trip
// unchanged and independent of locale.
std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Number(std::int64_t value) { return std::to_string(value); }
std::string Number(int value) { return std::to_string(value); }

// The views point into `line`, so they are valid as long as its characters are. Runs of spaces
// count as one separator: "k  5" gives "k" and "5", and a blank line gives no fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// The whole text must be consumed: "12x" stops at the x and is refused, although `out` has already
// become 12. Use `out` after a true result.
bool ParseInt(std::string_view text, std::int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan", hence the isfinite check.
bool ParseFloat(std::string_view text, float& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Keys are stored by name, so renumbering KeyCode leaves a tape's meaning intact, while renaming a
// key makes older tapes unreadable. The search starts at 1, so the name of value 0 is never
// matched.
std::optional<KeyCode> KeyNamed(std::string_view name) {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        if (KeyName(static_cast<KeyCode>(k)) == name) return static_cast<KeyCode>(k);
    }
    return std::nullopt;
}

std::string EventLine(const InputTape::Entry& entry) {
    const InputEvent& e = entry.event;
    const std::string f = Number(entry.frame);
    switch (e.kind) {
        case InputEvent::Kind::Key:
            return "k " + f + " " + std::string(KeyName(static_cast<KeyCode>(e.code))) + " " +
                   Number(e.state);
        case InputEvent::Kind::MouseMotion:
            return "m " + f + " " + Number(e.position.x) + " " + Number(e.position.y) + " " +
                   Number(e.delta.x) + " " + Number(e.delta.y);
        case InputEvent::Kind::MouseButton:
            return "b " + f + " " + Number(e.code) + " " + Number(e.state) + " " + Number(e.position.x) +
                   " " + Number(e.position.y);
        case InputEvent::Kind::MouseWheel:
            return "w " + f + " " + Number(e.position.x) + " " + Number(e.position.y);
        case InputEvent::Kind::Text:
            return "x " + f + " " + EscapeTapeText(e.text);
        case InputEvent::Kind::Touch:
            return "f " + f + " " + Number(e.code) + " " + Number(e.state) + " " + Number(e.position.x) +
                   " " + Number(e.position.y);
        case InputEvent::Kind::ControllerAxis:
            return "a " + f + " " + Number(e.code) + " " + Number(e.value);
        case InputEvent::Kind::ReleaseAll:
            return "r " + f;
    }
    return {};
}

// Reads the fields after the frame of one event line into `event`; false
// when they are not what the line's kind needs.
bool ParseEvent(char kind, const std::vector<std::string_view>& f, InputEvent& e) {
    // `f` still holds the kind letter and the frame, so an event's own fields start at f[2]. Each
    // case tests the field count before it indexes, relying on && and || stopping early. On false,
    // `e` may be half filled and must be dropped, as Read does.
    std::int64_t a = 0;
    std::int64_t b = 0;
    auto ints = [&](std::size_t i, std::size_t j) {
        // Parsed as 64-bit and range-checked first, so the later casts to int cannot change the
        // value.
        return ParseInt(f[i], a) && ParseInt(f[j], b) && a >= INT32_MIN && a <= INT32_MAX && b >= INT32_MIN &&
               b <= INT32_MAX;
    };
    switch (kind) {
        case 'k': {
            const std::optional<KeyCode> key = f.size() == 4 ? KeyNamed(f[2]) : std::nullopt;
            if (!key || !ParseInt(f[3], b)) return false;
            e.kind = InputEvent::Kind::Key;
            e.code = static_cast<int>(*key);
            e.state = static_cast<int>(b);
            return true;
        }
        case 'm':
            e.kind = InputEvent::Kind::MouseMotion;
            return f.size() == 6 && ParseFloat(f[2], e.position.x) && ParseFloat(f[3], e.position.y) &&
                   ParseFloat(f[4], e.delta.x) && ParseFloat(f[5], e.delta.y);
        case 'b':
        case 'f':
            if (f.size() != 6 || !ints(2, 3)) return false;
            e.kind = kind == 'b' ? InputEvent::Kind::MouseButton : InputEvent::Kind::Touch;
            e.code = static_cast<int>(a);
            e.state = static_cast<int>(b);
            return ParseFloat(f[4], e.position.x) && ParseFloat(f[5], e.position.y);
        case 'w':
            e.kind = InputEvent::Kind::MouseWheel;
            return f.size() == 4 && ParseFloat(f[2], e.position.x) && ParseFloat(f[3], e.position.y);
        case 'x': {
            std::optional<std::string> text = f.size() == 3 ? UnescapeTapeText(f[2]) : std::nullopt;
            if (!text) return false;
            e.kind = InputEvent::Kind::Text;
            e.text = std::move(*text);
            return true;
        }
        case 'a':
            // 0 and 1 are the two ControllerAxis values, LeftX and LeftY; a new axis needs this
            // bound raised.
            if (f.size() != 4 || !ParseInt(f[2], a) || a < 0 || a > 1) return false;
            e.kind = InputEvent::Kind::ControllerAxis;
            e.code = static_cast<int>(a);
            return ParseFloat(f[3], e.value);
        case 'r':
            e.kind = InputEvent::Kind::ReleaseAll;
            return f.size() == 2;
        default:
            return false;
    }
}

}  // namespace

// Spaces separate fields and newlines separate lines, so both must vanish from typed text, and '%'
// must be escaped because it starts an escape: "a b%" becomes "a%20b%25".
std::string EscapeTapeText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Through unsigned char, UTF-8 bytes from 0x80 up compare as large values and pass
        // unescaped; where char is signed they would be negative and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeTapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the '%': in "%4", i + 2 equals the size and the text is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // Both digits must be hexadecimal. "%4g" parses as 4 but stops one character early, which
        // the end check catches.
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Counting first makes the first frame number 1. Times 0.5, 0.5, 0.25 are kept as the runs (1,
// 0.5) and (3, 0.25).
void InputTape::AddFrame(float seconds) {
    ++frameCount_;
    if (seconds_.empty() || seconds_.back().second != seconds) seconds_.emplace_back(frameCount_, seconds);
}

// Events are appended unsorted, so callers must add them in non-decreasing frame order; Write's
// merge and Read's order check depend on it.
void InputTape::AddEvent(std::int64_t frame, InputEvent event) {
    events_.push_back({frame, std::move(event)});
}

float InputTape::FrameSeconds(std::int64_t frame) const {
    if (frame < 1 || frame > frameCount_ || seconds_.empty()) return 0.0f;
    // Finds the first run starting after `frame`; the one before it covers the frame. With runs at
    // 1 and 3, frame 2 finds 3 and steps back to 1. Stepping back is valid because the first run
    // starts at frame 1, in AddFrame and in Read alike.
    auto after = std::upper_bound(seconds_.begin(), seconds_.end(), frame,
                                  [](std::int64_t f, const auto& run) { return f < run.first; });
    return std::prev(after)->second;
}

std::string InputTape::Write() const {
    // Frame-time changes and events merged in frame order; a time change
    // comes before the events of its frame.
    std::string out;
    std::size_t e = 0;
    auto eventsBefore = [&](std::int64_t frame) {
        // `e` carries on between calls, so each event is written once. The strict comparison
        // leaves a frame's own events until after its time line.
        for (; e < events_.size() && events_[e].frame < frame; ++e) out += EventLine(events_[e]) + "\n";
    };
    for (const auto& [first, seconds] : seconds_) {
        eventsBefore(first);
        out += "t " + Number(first) + " " + Number(seconds) + "\n";
    }
    // Flushes the events from the last time change onwards.
    eventsBefore(INT64_MAX);
    out += "frames " + Number(frameCount_) + "\n";
    return out;
}

// On failure `error` gets the line number and the reason; on success it is left untouched.
std::optional<InputTape> InputTape::Read(std::string_view text, std::string& error) {
    InputTape tape;
    std::int64_t lastFrame = 0;
    std::optional<std::int64_t> total;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "input line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline, and then end + 1 would pass the end of the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::vector<std::string_view> f = Fields(line);
        if (f.empty()) continue;
        // A set `total` means the closing line has been seen; blank lines after it are still
        // accepted.
        if (total) return fail("nothing may follow the 'frames' line");
        std::int64_t frame = 0;
        if (f[0] == "frames") {
            if (f.size() != 2 || !ParseInt(f[1], frame) || frame < lastFrame || frame > kMaxFrames)
                return fail("'frames N' needs N from the last frame used up to " +
                            std::to_string(kMaxFrames));
            total = frame;
            continue;
        }
        if (f[0].size() != 1 || f.size() < 2 || !ParseInt(f[1], frame) || frame < 1 || frame > kMaxFrames)
            return fail("expected a line kind (t, k, m, b, w, x, f, a, r) and a frame from 1");
        if (frame < lastFrame) return fail("frames go backwards");
        lastFrame = frame;
        if (f[0] == "t") {
            float seconds = 0.0f;
            if (f.size() != 3 || !ParseFloat(f[2], seconds) || seconds < 0.0f || seconds > 60.0f)
                return fail("'t F SECONDS' needs a frame time from 0 to 60 s");
            // A second time for the same frame replaces the first, which keeps the run starts
            // strictly increasing for FrameSeconds' search.
            if (!tape.seconds_.empty() && tape.seconds_.back().first == frame) tape.seconds_.pop_back();
            tape.seconds_.emplace_back(frame, seconds);
            continue;
        }
        InputTape::Entry entry;
        entry.frame = frame;
        // ParseEvent checks the form of the line, IsUsable whether this build has the key, button,
        // phase or axis it names.
        if (!ParseEvent(f[0][0], f, entry.event) || !Input::IsUsable(entry.event))
            return fail("'" + std::string(line) + "' is not an input event of this game");
        tape.events_.push_back(std::move(entry));
    }
    if (!total) return fail("the tape has no 'frames' line: it was cut short");
    // A tape of zero frames needs no time line, so "frames 0" alone is valid.
    if (tape.seconds_.empty() && *total > 0) return fail("no frame time ('t 1 SECONDS') before the frames");
    if (!tape.seconds_.empty() && tape.seconds_.front().first != 1)
        return fail("the first frame time must be frame 1's");
    tape.frameCount_ = *total;
    return tape;
}

}  // namespace qm
