#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

/// UTF-8 helpers for text the player types and sees. Positions are byte
/// offsets that always sit on a character boundary.
struct Utf8 {
    /// Bytes of the well-formed character starting at `at`, or 0 when the
    /// bytes there are not one (stray continuation, overlong form, surrogate,
    /// past U+10FFFF, cut short).
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
    /// The character at `at` (SequenceLength must be non-zero there).
    static char32_t Decode(std::string_view text, std::size_t at);
    static void Append(std::string& out, char32_t codePoint);
    /// Characters in `text`; an ill-formed byte counts as one.
    static std::size_t Length(std::string_view text);
    /// `text` without ill-formed bytes and, unless `keepNewlines`, control
    /// characters (what a text field accepts from the keyboard).
    static std::string Sanitize(std::string_view text, bool keepNewlines);
    /// The byte offset after the first `count` characters (or the size).
    static std::size_t OffsetOfCharacter(std::string_view text, std::size_t count);
    /// The start of the character that ends at `at` (0 stays 0).
    static std::size_t PreviousBoundary(std::string_view text, std::size_t at);
    /// The end of the character that starts at `at` (the size stays the size).
    static std::size_t NextBoundary(std::string_view text, std::size_t at);
};

}  // namespace qm
