/*
 * Turns an XML resource into a game identifier and a test-mode flag, logging values it cannot use.
 * Load fetches the text and hands it to Parse, which starts from default settings and overwrites a
 * field only once its element's text has been trimmed and checked. Failure reaches the caller only
 * as defaults left in place, so usable() has to be checked before a service is initialised.
 */
#include "ads/AdsSettings.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/xml/Xml.h"

namespace qm {
namespace {

constexpr std::size_t kLongestGameId = 32;

bool IsDigitString(const std::string& text) {
    // The empty test is needed because all_of is true for an empty range.
    return !text.empty() && text.size() <= kLongestGameId &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// XML white space around an element's text is layout, not part of the value.
std::string Trimmed(std::string text) {
    const char* space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // Both positions are inclusive, hence the + 1: for " 42\n" they are 1 and 2, giving length 2.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

AdsSettings AdsSettings::Load() {
    std::optional<std::string> text = Resources::LoadText(kResource);
    if (!text) {
        Log::Error(std::string("AdsSettings: no ") + kResource +
                   "; the advertising service is not initialised");
        return {};
    }
    return Parse(*text, kResource);
}

AdsSettings AdsSettings::Parse(const std::string& text, const char* resource) {
    AdsSettings settings;
    std::unique_ptr<pugi::xml_document> document = Xml::Parse(text, resource);
    if (!document) return settings;  // Xml has said where the document breaks
    pugi::xml_node root = Xml::RequireChild(*document, "AdsConfigs", resource);
    if (!root) return settings;

    if (pugi::xml_node id = Xml::RequireChild(root, "GameId", resource)) {
        std::string value = Trimmed(Xml::Text(id));
        if (IsDigitString(value)) {
            settings.gameId = std::move(value);
        } else {
            Log::Error(std::string(resource) + ": " + Xml::PathOf(id) + " is '" + value +
                       "'; a game identifier is 1 to 32 digits. The advertising service is not initialised");
        }
    }
    // Reached even when the identifier was rejected. A missing element keeps the default, and
    // matching is case-sensitive, so "True" is logged and leaves the mode off.
    if (pugi::xml_node mode = Xml::Child(root, "TestMode")) {
        const std::string value = Trimmed(Xml::Text(mode));
        if (value == "true") {
            settings.testMode = true;
        } else if (value != "false") {
            Log::Error(std::string(resource) + ": " + Xml::PathOf(mode) + " is '" + value +
                       "'; write true or false. Test mode stays off");
        }
    }
    return settings;
}

}  // namespace qm
