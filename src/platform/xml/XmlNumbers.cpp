// Number literals in the XML Schema notation (xs:float, xs:int).
//
// std::from_chars does the conversion because it ignores the C locale (a
// player with a comma-decimal locale reads "12.5" as 12.5). It accepts more
// than xs:float does ("inf", "nan", hexadecimal with the hex format) and does
// not accept a leading "+", so the text is checked against the notation here
// first and only the checked digits are handed over.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/xml/Xml.h"

namespace qm {
namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The parts of a checked decimal literal, for telling an overflow from an
// underflow when the value does not fit.
struct DecimalShape {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    long long exponent = 0;  ///< saturated far beyond any float's range
};

// Checks `text` (already trimmed, sign included) against
// [+-]? (digits ("." digits?)? | "." digits) ([eE] [+-]? digits)?
std::optional<DecimalShape> CheckDecimal(std::string_view text) {
    DecimalShape shape;
    std::size_t at = 0;
    auto digitsFrom = [&](std::size_t start) {
        while (at < text.size() && IsDigit(text[at])) ++at;
        return text.substr(start, at - start);
    };

    if (at < text.size() && (text[at] == '+' || text[at] == '-')) shape.negative = text[at++] == '-';
    shape.integerDigits = digitsFrom(at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        shape.fractionDigits = digitsFrom(at);
    }
    if (shape.integerDigits.empty() && shape.fractionDigits.empty()) return std::nullopt;

    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
        const std::string_view exponentDigits = digitsFrom(at);
        if (exponentDigits.empty()) return std::nullopt;
        for (char digit : exponentDigits) {
            shape.exponent = std::min(shape.exponent * 10 + (digit - '0'), 1'000'000'000LL);
        }
        if (negativeExponent) shape.exponent = -shape.exponent;
    }
    if (at != text.size()) return std::nullopt;
    return shape;
}

// Whether a literal too large or too small for from_chars is large (else tiny):
// the decimal exponent of its first significant digit decides.
bool IsHuge(const DecimalShape& shape) {
    const std::size_t firstInteger = shape.integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        return shape.exponent + static_cast<long long>(shape.integerDigits.size() - firstInteger) > 0;
    }
    const std::size_t firstFraction = shape.fractionDigits.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return false;  // all zeros: from_chars never overflows on it
    return shape.exponent - static_cast<long long>(firstFraction) > 0;
}

}  // namespace

std::optional<float> Xml::ParseFloat(std::string_view text) {
    text = TrimXmlSpace(text);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (text == "INF" || text == "+INF") return kInfinity;
    if (text == "-INF") return -kInfinity;
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();

    const std::optional<DecimalShape> shape = CheckDecimal(text);
    if (!shape) return std::nullopt;

    const std::string_view digits = text.front() == '+' || text.front() == '-' ? text.substr(1) : text;
    const char* first = digits.data();
    const char* last = first + digits.size();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc() && end == last) return shape->negative ? -value : value;
    if (error != std::errc::result_out_of_range) return std::nullopt;

    // Out of float's range. A double still holds most such literals and
    // rounds the ones just above the largest float correctly; beyond a
    // double's range only the magnitude matters.
    double wide = 0.0;
    const auto [wideEnd, wideError] = std::from_chars(first, last, wide, std::chars_format::general);
    float magnitude;
    if (wideError == std::errc() && wideEnd == last) {
        constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
        // Halfway between the largest float and the next power of two: nearer
        // values round down to the largest float, farther ones overflow.
        const double kOverflowAt = kLargest + std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        if (wide >= kOverflowAt)
            magnitude = kInfinity;
        else if (wide > kLargest)
            magnitude = std::numeric_limits<float>::max();
        else
            magnitude = static_cast<float>(wide);
    } else {
        magnitude = IsHuge(*shape) ? kInfinity : 0.0f;
    }
    return shape->negative ? -magnitude : magnitude;
}

std::optional<int> Xml::ParseInt(std::string_view text) {
    text = TrimXmlSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;

    // Read as a wider unsigned so that the most negative int, whose magnitude
    // does not fit in int, comes through.
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;

    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    if (!negative) return magnitude <= kMax ? std::optional<int>(static_cast<int>(magnitude)) : std::nullopt;
    if (magnitude > kMax + 1) return std::nullopt;
    return static_cast<int>(-static_cast<long long>(magnitude));
}

}  // namespace qm
