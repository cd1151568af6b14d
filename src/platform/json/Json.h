#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Thin helpers over nlohmann::ordered_json (keys keep the order they were
/// written in, so a saved file reads the same way every time). Nothing here
/// throws: failures are logged with the source they came from and reported as
/// an empty result.
///
/// Getters tell "absent" from "wrong": a missing key quietly gives nothing
/// (optional fields are normal), while a key holding the wrong kind of value
/// gives nothing and logs what was expected and what was found.
class Json {
public:
    /// Objects and arrays nested deeper than this make a text unparseable; the
    /// game's own documents go a handful of levels deep.
    static constexpr int kMaxDepth = 64;

    /// Parses a whole text. `source` names it in the error (a file name or a
    /// resource path); the error gives nlohmann's description with line and column.
    /// Text that is not valid UTF-8 inside a string is an error, like any other,
    /// and so is nesting deeper than kMaxDepth (checked before anything is built).
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view source);

    /// Compact text (no indentation, no spaces). Strings that are not valid
    /// UTF-8 have each bad byte replaced by U+FFFD instead of failing, so a
    /// save is never lost to one bad name; callers that care check first.
    static std::string Dump(const nlohmann::ordered_json& value);

    /// The value as an int if it is a JSON integer within int range; quiet.
    static std::optional<int> ToInt(const nlohmann::ordered_json& value);

    /// Integers only (a 2.5 or a "3" is the wrong kind), and within int range.
    static std::optional<int> GetInt(const nlohmann::ordered_json& object, std::string_view key,
                                     std::string_view source = {});
    /// Any JSON number, as float; values beyond float's range are the wrong kind.
    static std::optional<float> GetFloat(const nlohmann::ordered_json& object, std::string_view key,
                                         std::string_view source = {});
    static std::optional<bool> GetBool(const nlohmann::ordered_json& object, std::string_view key,
                                       std::string_view source = {});
    static std::optional<std::string> GetString(const nlohmann::ordered_json& object, std::string_view key,
                                                std::string_view source = {});
    /// The nested object or array, owned by `object`; null if absent or of another kind.
    static const nlohmann::ordered_json* GetObject(const nlohmann::ordered_json& object, std::string_view key,
                                                   std::string_view source = {});
    static const nlohmann::ordered_json* GetArray(const nlohmann::ordered_json& object, std::string_view key,
                                                  std::string_view source = {});
};

}  // namespace qm
