/*
 * Feeds Xml::ParseFloat and Xml::ParseInt tables of literals and compares each result with the
 * expected value, or with nullopt where the text must be refused. Accepted floats are compared
 * exactly, so the tables fix the rounding as well as the grammar. A float out of range still
 * yields a value, infinity or zero, whereas an int out of range yields nullopt. The tests share no
 * state, so cases can be added in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/xml/Xml.h"

namespace qm {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

struct FloatCase {
    const char* text;
    float expected;
};

TEST(XmlNumbersTest, ParseFloatReadsXmlSchemaLiterals) {
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the tie goes to
    // the even one. The long integer has no exponent, so its digits alone must carry it past the
    // range.
    const FloatCase cases[] = {
        {"12.5", 12.5f},
        {"5.", 5.0f},
        {".5", 0.5f},
        {"-3", -3.0f},
        {"+3", 3.0f},
        {"007", 7.0f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"+1.5e+2", 150.0f},
        {"-.25E1", -2.5f},
        {" \t\r\n7.25 \n", 7.25f},
        {"0.1", 0.1f},  // correctly rounded, as the nearest float
        {"16777217", 16777216.0f},
        {"INF", kInf},
        {"+INF", kInf},
        {"-INF", -kInf},
        {" INF ", kInf},
        // Beyond float's range: overflow to infinity, underflow to zero.
        {"3.4028235e38", kMax},
        {"3.40282356e38", kMax},  // above the largest float but nearer to it than to overflow
        {"3.4028236e38", kInf},
        {"1e50", kInf},
        {"-1e50", -kInf},
        {"1e400", kInf},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000", kInf},
        {"1e-50", 0.0f},
        {"0.0000001e-400", 0.0f},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const FloatCase& c : cases) {
        const std::optional<float> value = Xml::ParseFloat(c.text);
        // Stops before the dereference below, which is undefined on an empty optional.
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
    }
}

TEST(XmlNumbersTest, ParseFloatKeepsSignsOfZeroAndReadsNaN) {
    // -0.0f == 0.0f holds, so a plain comparison could not show that the sign survived.
    EXPECT_TRUE(std::signbit(Xml::ParseFloat("-0").value()));
    EXPECT_TRUE(std::signbit(Xml::ParseFloat("-1e-60").value()));
    EXPECT_FALSE(std::signbit(Xml::ParseFloat("0.0").value()));
    EXPECT_TRUE(std::isnan(Xml::ParseFloat("NaN").value()));
}

TEST(XmlNumbersTest, ParseFloatRejectsEverythingElse) {
    // XML white space is space, tab, CR and LF, so \v and \f are refused although isspace accepts
    // them. The no-break space is split from the 1 because a hex escape takes in the hex digits
    // that follow it, and \xA01 would not be one byte.
    const char* const cases[] = {
        "12,5",
        "",
        "  ",
        "1.2.3",
        "0x10",
        "1e",
        "1e+",
        "e5",
        "abc",
        ".",
        "+",
        "-",
        "+-1",
        "1 2",
        "1f",
        "inf",
        "nan",
        "-NaN",
        "+NaN",
        "Infinity",
        "INFINITY",
        "1_000",
        "\v1",
        "\xC2\xA0"
        "1",
        "1.5\f",
        "0x1p3",
        "1e5.5",
        "--1",
    };
    for (const char* text : cases) EXPECT_EQ(Xml::ParseFloat(text), std::nullopt) << '"' << text << '"';
}

TEST(XmlNumbersTest, ParseIntReadsOnlyWholeNumbersInRange) {
    // Both limits pass and one step beyond either fails. -2147483648 has no positive counterpart
    // in an int, so it cannot be had by negating a parsed int.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {" \n7\t", 7},
        {"0042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Xml::ParseInt(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace qm
