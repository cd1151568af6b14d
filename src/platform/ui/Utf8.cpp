/*
 * Walks UTF-8 text by character without assuming it is well formed. SequenceLength is the one
 * judge of what a character is, and the other readers build on it. Where it returns 0, the forward
 * walks advance a single byte, so they end on any input.
 */
#include "platform/ui/Utf8.h"

namespace qm {
namespace {
// Plain char may be signed; without the cast, bytes from 0x80 up would turn into huge values and
// fail the range tests.
unsigned Byte(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }
bool Continuation(std::string_view text, std::size_t at) {
    // The bounds test makes a character cut short by the end of the text read as ill-formed.
    return at < text.size() && (Byte(text, at) & 0xC0u) == 0x80u;
}
}  // namespace

std::size_t Utf8::SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    unsigned lead = Byte(text, at);
    if (lead < 0x80u) return 1;
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    if (lead >= 0xC2u && lead <= 0xDFu)
        length = 2;
    else if (lead >= 0xE0u && lead <= 0xEFu)
        length = 3;
    else if (lead >= 0xF0u && lead <= 0xF4u)
        length = 4;
    else
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!Continuation(text, at + i)) return 0;
    }
    unsigned second = Byte(text, at + 1);
    // Overlong three- and four-byte forms, UTF-16 surrogates, and beyond U+10FFFF.
    if (lead == 0xE0u && second < 0xA0u) return 0;
    // ED A0 80 would decode to U+D800, the first surrogate.
    if (lead == 0xEDu && second >= 0xA0u) return 0;
    if (lead == 0xF0u && second < 0x90u) return 0;
    // F4 90 80 80 would be 0x110000, one past the last code point.
    if (lead == 0xF4u && second >= 0x90u) return 0;
    return length;
}

char32_t Utf8::Decode(std::string_view text, std::size_t at) {
    std::size_t length = SequenceLength(text, at);
    if (length == 0) return 0xFFFD;
    unsigned lead = Byte(text, at);
    if (length == 1) return lead;
    // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t value = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (Byte(text, at + i) & 0x3Fu);
    return value;
}

void Utf8::Append(std::string& out, char32_t cp) {
    auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0u | (cp >> 6));
        put(0x80u | (cp & 0x3Fu));
    } else if (cp < 0x10000) {
        put(0xE0u | (cp >> 12));
        put(0x80u | ((cp >> 6) & 0x3Fu));
        put(0x80u | (cp & 0x3Fu));
    } else {
        put(0xF0u | (cp >> 18));
        put(0x80u | ((cp >> 12) & 0x3Fu));
        put(0x80u | ((cp >> 6) & 0x3Fu));
        put(0x80u | (cp & 0x3Fu));
    }
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        std::size_t length = SequenceLength(text, at);
        at += length ? length : 1;
    }
    return count;
}

std::string Utf8::Sanitize(std::string_view text, bool keepNewlines) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // Skips one byte only, so a good character right after a broken one is kept.
            ++at;
            continue;
        }
        char32_t cp = Decode(text, at);
        // Covers DEL and U+0080 to U+009F too. A carriage return is dropped even with
        // keepNewlines, so "\r\n" becomes "\n".
        bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (!control || (keepNewlines && cp == '\n')) clean.append(text.substr(at, length));
        at += length;
    }
    return clean;
}

// Counts as Length does, so passing Length(text) gives the size.
std::size_t Utf8::OffsetOfCharacter(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < text.size(); ++i) {
        std::size_t length = SequenceLength(text, at);
        at += length ? length : 1;
    }
    return at;
}

std::size_t Utf8::PreviousBoundary(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    if (at > text.size()) at = text.size();
    std::size_t start = at - 1;
    // Step back over at most three continuation bytes to a lead that spans exactly to `at`.
    for (std::size_t back = 0; back < 3 && start > 0 && Continuation(text, start); ++back) --start;
    // In "a€" from offset 4 the walk stops at 1, and 1 + 3 == 4 confirms it. In "a" plus a stray
    // 0x80 it stops at 0, but 0 + 1 is not 2, so the stray byte counts as a character of its own.
    if (start + SequenceLength(text, start) == at) return start;
    return at - 1;
}

std::size_t Utf8::NextBoundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t length = SequenceLength(text, at);
    return at + (length ? length : 1);
}

}  // namespace qm
