/*
 * Feeds small texts to the JSON wrapper and checks both what comes back and what reaches the log.
 * Parsing, dumping and the typed getters are covered in turn: a refused text or a value of the
 * wrong kind must give an empty result together with a log entry, while an absent key gives an
 * empty result in silence. The log is shared by all tests, so the fixture empties it before each
 * one, and loops over cases clear it again so that one case's entry cannot satisfy the next.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

class JsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
};

// The keys are deliberately out of alphabetical order: a sorting JSON type would put "a" first and
// fail the comparison.
TEST_F(JsonTest, ParseKeepsKeyOrderAndDumpIsCompact) {
    const std::optional<ordered_json> value =
        Json::Parse(R"( { "z": 1, "a": [true, null, 2.5], "m": "x" } )", "t");
    ASSERT_TRUE(value);
    EXPECT_EQ(Json::Dump(*value), R"({"z":1,"a":[true,null,2.5],"m":"x"})");
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(JsonTest, ParseErrorsNameTheSourceAndWhere) {
    // Positions count from 1. In the fourth text the literal "tru" fills columns 7 to 9, so the
    // error falls on the brace at column 10. Byte 0xFF never occurs in valid UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"a\": 1,\n  }", "line 2, column 3"}, {"", "line 1, column 1"},
        {"[1, 2]\n]", "line 2, column 1"},  // text after the value
        {"{\"a\": tru}", "line 1, column 10"},   {"[\"ok\xff\"]", "ill-formed UTF-8 byte"},
    };
    for (const auto& [text, where] : cases) {
        Log::Clear();
        EXPECT_EQ(Json::Parse(text, "Quillmarsh.json"), std::nullopt) << text;
        EXPECT_TRUE(Log::Contains("Quillmarsh.json: cannot parse JSON")) << text;
        EXPECT_TRUE(Log::Contains(where)) << text << " → " << Log::Entries().back().message;
    }
}

// Repeats the opening and closing pieces separately and does not balance them: Nested(2, "[", "",
// "]") gives "[[]]", and an empty close leaves the text unclosed.
std::string Nested(int depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST_F(JsonTest, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
    constexpr int kLimit = Json::kMaxDepth;
    // Arrays and objects count toward one shared depth: with a limit of 64 the mixed case makes 33
    // pairs, or 66 levels. In the last case the string ends after the escaped backslash, so the
    // outer array plus kLimit inner ones go one level too deep; a scan that misjudged the quote
    // would count none of the inner ones.
    const struct {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"arrays at the limit", Nested(kLimit, "[", "", "]"), true},
        {"arrays one past the limit", Nested(kLimit + 1, "[", "", "]"), false},
        {"objects at the limit", Nested(kLimit, "{\"a\":", "1", "}"), true},
        {"objects one past the limit", Nested(kLimit + 1, "{\"a\":", "1", "}"), false},
        {"unclosed", Nested(87262, "[", "", ""), false},
        {"a save of 87,262 levels", Nested(87262, "[", "", "]"), false},
        {"mixed, past the limit", Nested(kLimit / 2 + 1, "[{\"k\":", "0", "}]"), false},
        {"brackets inside a string do not count", "[\"" + std::string(10000, '[') + "\"]", true},
        {"an escaped quote does not end the string", "[\"\\\"" + std::string(10000, '{') + "\"]", true},
        {"an escaped backslash before the closing quote ends it",
         "[\"\\\\\"," + Nested(kLimit, "[", "", "]") + "]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        const std::optional<ordered_json> value = Json::Parse(c.text, "Deep.json");
        EXPECT_EQ(value.has_value(), c.accepted);
        if (!c.accepted) {
            // The message spells out 64 while the cases are built from kMaxDepth, so a new limit
            // must be entered here too.
            EXPECT_TRUE(Log::Contains("Deep.json: cannot parse JSON: nested deeper than 64 levels at byte"));
        }
    }
}

TEST_F(JsonTest, DumpReplacesInvalidUtf8InsteadOfFailing) {
    const ordered_json value = {{"name", std::string("ok\xff")}};
    // The bytes EF BF BD are U+FFFD, the replacement character. The library's own dump throws on
    // such input by default.
    EXPECT_EQ(Json::Dump(value), "{\"name\":\"ok\xEF\xBF\xBD\"}");
}

// Every getter against every kind of value: only its own kind answers; a
// wrong kind is logged, an absent key is not.
TEST_F(JsonTest, GettersAnswerOnlyForTheirKind) {
    // "wide" is 2^32, too big for an int but fine as a float, and "huge" exceeds the float range,
    // so no getter may answer for it.
    const ordered_json object = ordered_json::parse(
        R"({"int":-5,"uint":7,"wide":4294967296,"real":2.5,"huge":1e300,"bool":true,"text":"t","obj":{},"arr":[]})");
    struct Getter {
        const char* name;
        // Reduces optionals and pointers alike to a yes or no. The lambdas hold `object` by
        // reference, so it must outlive the table.
        std::function<bool(std::string_view key)> answers;
        std::vector<std::string_view> keys;  ///< keys this getter must answer for
    };
    const Getter getters[] = {
        {"GetInt",
         [&](std::string_view key) { return Json::GetInt(object, key).has_value(); },
         {"int", "uint"}},
        {"GetFloat",
         [&](std::string_view key) { return Json::GetFloat(object, key).has_value(); },
         {"int", "uint", "wide", "real"}},
        {"GetBool", [&](std::string_view key) { return Json::GetBool(object, key).has_value(); }, {"bool"}},
        {"GetString",
         [&](std::string_view key) { return Json::GetString(object, key).has_value(); },
         {"text"}},
        {"GetObject", [&](std::string_view key) { return Json::GetObject(object, key) != nullptr; }, {"obj"}},
        {"GetArray", [&](std::string_view key) { return Json::GetArray(object, key) != nullptr; }, {"arr"}},
    };
    for (const Getter& getter : getters) {
        for (const auto& [key, unused] : object.items()) {
            const bool expected = std::find(getter.keys.begin(), getter.keys.end(), key) != getter.keys.end();
            Log::Clear();
            EXPECT_EQ(getter.answers(key), expected) << getter.name << " " << key;
            EXPECT_EQ(Log::Contains("key '" + key + "': expected"), !expected) << getter.name << " " << key;
        }
        Log::Clear();
        EXPECT_FALSE(getter.answers("absent")) << getter.name;
        EXPECT_TRUE(Log::Entries().empty()) << getter.name << " logged an absent key";
    }
}

TEST_F(JsonTest, GettersReturnTheValues) {
    // The integer is the lowest 32-bit int, the edge of the range GetInt accepts.
    const ordered_json object = ordered_json::parse(R"({"i":-2147483648,"f":0.1,"b":false,"s":"Волк"})");
    EXPECT_EQ(Json::GetInt(object, "i"), -2147483648);
    EXPECT_EQ(Json::GetFloat(object, "f"), 0.1f);
    // Compares the optional itself with false, so an empty result fails here instead of passing as
    // false.
    EXPECT_EQ(Json::GetBool(object, "b"), false);
    EXPECT_EQ(Json::GetString(object, "s"), "Волк");
}

TEST_F(JsonTest, WrongKindMessageNamesSourceKeyAndFoundValue) {
    const ordered_json object = {{"level", "three"}};
    EXPECT_EQ(Json::GetInt(object, "level", "Quillmarsh.json"), std::nullopt);
    EXPECT_TRUE(Log::Contains(
        R"(Quillmarsh.json: key 'level': expected an integer within int range, found string "three")"));

    Log::Clear();
    // A container that is not an object is reported as an error, not treated like an absent key.
    EXPECT_EQ(Json::GetInt(ordered_json::array(), "level", "Quillmarsh.json"), std::nullopt);
    EXPECT_TRUE(Log::Contains("expected an object to look in, found array"));
}

}  // namespace
}  // namespace qm
