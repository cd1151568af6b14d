#include "platform/json/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

// nlohmann's non-throwing parse only says "discarded". To say where and why,
// the failed text is run once more through a SAX reader that keeps nothing
// but the error; this costs a second pass only on the failure path.
class ErrorCatcher final : public nlohmann::json_sax<ordered_json> {
public:
    std::string message = "invalid JSON";

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        message = error.what();
        return false;
    }
};

// The byte offset of the first bracket that opens a level deeper than
// `limit`, or nothing. Brackets inside strings do not count; an escaped quote
// does not end a string. Whether the text is valid JSON is left to the parser.
std::optional<std::size_t> TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string Where(std::string_view source, std::string_view key) {
    std::string where = source.empty() ? std::string("JSON") : std::string(source);
    where += ": key '";
    where += key;
    where += "'";
    return where;
}

// The value under `key`, or null when `object` is not an object or lacks it.
const ordered_json* Find(const ordered_json& object, std::string_view key, std::string_view source) {
    if (!object.is_object()) {
        Log::Error(Where(source, key) + ": expected an object to look in, found " + object.type_name());
        return nullptr;
    }
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

void WrongKind(std::string_view source, std::string_view key, std::string_view expected,
               const ordered_json& found) {
    // Enough of the value to recognise it, without pouring a whole array into the log.
    constexpr std::size_t kShownLength = 60;
    std::string shown = Json::Dump(found);
    if (shown.size() > kShownLength) shown = shown.substr(0, kShownLength) + "...";
    Log::Error(Where(source, key) + ": expected " + std::string(expected) + ", found " + found.type_name() +
               " " + shown);
}

}  // namespace

std::optional<ordered_json> Json::Parse(std::string_view text, std::string_view source) {
    // Parsing itself copes with any depth, but copying, dumping and comparing
    // the value recurse once per level: refused before anything is built.
    if (const std::optional<std::size_t> at = TooDeepAt(text, kMaxDepth)) {
        Log::Error(std::string(source) + ": cannot parse JSON: nested deeper than " +
                   std::to_string(kMaxDepth) + " levels at byte " + std::to_string(*at + 1));
        return std::nullopt;
    }
    ordered_json value = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (!value.is_discarded()) return value;

    ErrorCatcher catcher;
    ordered_json::sax_parse(text.begin(), text.end(), &catcher);
    Log::Error(std::string(source) + ": cannot parse JSON: " + catcher.message);
    return std::nullopt;
}

std::string Json::Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<int> Json::ToInt(const ordered_json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

std::optional<int> Json::GetInt(const ordered_json& object, std::string_view key, std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr) return std::nullopt;
    if (std::optional<int> number = ToInt(*value)) return number;
    WrongKind(source, key, "an integer within int range", *value);
    return std::nullopt;
}

std::optional<float> Json::GetFloat(const ordered_json& object, std::string_view key,
                                    std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr) return std::nullopt;
    if (value->is_number()) {
        const auto number = value->get<double>();
        if (std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
            return static_cast<float>(number);
        }
    }
    WrongKind(source, key, "a number within float range", *value);
    return std::nullopt;
}

std::optional<bool> Json::GetBool(const ordered_json& object, std::string_view key, std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    WrongKind(source, key, "true or false", *value);
    return std::nullopt;
}

std::optional<std::string> Json::GetString(const ordered_json& object, std::string_view key,
                                           std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    WrongKind(source, key, "a string", *value);
    return std::nullopt;
}

const ordered_json* Json::GetObject(const ordered_json& object, std::string_view key,
                                    std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr || value->is_object()) return value;
    WrongKind(source, key, "an object", *value);
    return nullptr;
}

const ordered_json* Json::GetArray(const ordered_json& object, std::string_view key,
                                   std::string_view source) {
    const ordered_json* value = Find(object, key, source);
    if (value == nullptr || value->is_array()) return value;
    WrongKind(source, key, "an array", *value);
    return nullptr;
}

}  // namespace qm
