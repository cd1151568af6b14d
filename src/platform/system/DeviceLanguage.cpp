/*
 * Works out the player's language from the locale environment variables. DeviceLanguage takes the
 * first one with a usable entry and LanguageOf cuts it down to a lowercase code. That first
 * variable decides alone: LC_ALL=C with LANGUAGE unset gives "en" even when LANG is "uk_UA.UTF-8".
 */
#include <algorithm>
#include <cstdlib>

#include "platform/system/System.h"

namespace qm {
namespace {

constexpr const char* kDefaultLanguage = "en";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string System::LanguageOf(std::string_view localeValue) {
    const std::string_view code = localeValue.substr(0, localeValue.find_first_of("_.@"));
    // ISO 639 codes are two or three letters; "C" and "POSIX" fall outside, as
    // does anything malformed.
    const bool isCode =
        (code.size() == 2 || code.size() == 3) && std::all_of(code.begin(), code.end(), IsAsciiLetter);
    if (!isCode) return kDefaultLanguage;
    std::string lower(code);
    // Setting bit 0x20 lowers an ASCII letter ('R', 0x52, becomes 'r', 0x72) but would change
    // other characters, so the isCode check must come first.
    for (char& c : lower) c = static_cast<char>(c | 0x20);
    return lower;
}

std::string System::DeviceLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        std::string_view text = value;
        if (std::string_view(name) == "LANGUAGE") {  // "uk:ru:en", possibly with empty entries
            const std::size_t first = text.find_first_not_of(':');
            // Nothing but colons: the next variable is tried.
            if (first == std::string_view::npos) continue;
            text = text.substr(first, text.find(':', first) - first);
        }
        return LanguageOf(text);
    }
    return kDefaultLanguage;
}

bool System::PrefersRussian(std::string_view languageCode) {
    return languageCode == "ru" || languageCode == "uk" || languageCode == "be";
}

}  // namespace qm
