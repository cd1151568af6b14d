/*
 * Builds display strings by substituting arguments into a format and by printing floats, each call
 * working on its own locals.
 */
#include "localization/TextFormat.h"

#include <charconv>
#include <vector>

namespace qm {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> args(arguments);
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            // At most four digits: no text has that many arguments, and it keeps the index in range.
            while (end < format.size() && end - i <= 4 && format[end] >= '0' && format[end] <= '9')
                index = index * 10 + static_cast<std::size_t>(format[end++] - '0');
            // Rejects "{}" as well as unknown indexes: with two arguments "{1}" is replaced, while
            // "{2}" falls through and is copied character by character. Inserted text is not
            // scanned again.
            if (end > i + 1 && end < format.size() && format[end] == '}' && index < args.size()) {
                out += args[index];
                i = end + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

std::string FloatText(float value) {
    char buffer[32];
    // No terminating NUL is written, so the string's end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace qm
