/*
 * Looks up the privacy-policy page for a language in an XML document and opens a given page.
 * PrivacyPolicyAddress loads and parses the document on each call and answers failure with an
 * empty string, which OpenPage in turn rejects. OpenPage hands web addresses on directly and
 * checks other text as a path below the content root.
 */
#include "menu/MenuSettings.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/system/System.h"
#include "platform/xml/Xml.h"

namespace qm {
namespace {

// substr cuts its count to the text's length, so a text shorter than the prefix compares unequal
// instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string MenuSettings::PrivacyPolicyAddress(std::string_view language) {
    const std::optional<std::string> text = Resources::LoadText(kDocument);
    if (!text) return "";  // Resources has said what is missing
    const std::unique_ptr<pugi::xml_document> document = Xml::Parse(*text, kDocument);
    if (!document) return "";
    std::string first;
    // A missing MenuConfigs element gives an empty pugixml node, so the loop simply runs zero
    // times.
    for (pugi::xml_node page : document->child("MenuConfigs").children("PrivacyPolicy")) {
        const std::string address = Xml::Text(page);
        if (address.empty()) continue;
        // The comparison is case-sensitive: "en" does not match a page marked "EN" and falls back
        // to the first page.
        if (Xml::Attribute(page, "language") == std::string(language)) return address;
        if (first.empty()) first = address;
    }
    if (first.empty())
        Log::Error(std::string("MenuSettings: ") + kDocument +
                   " names no PrivacyPolicy page; the button opens nothing");
    return first;
}

bool MenuSettings::OpenPage(const std::string& address) {
    if (address.empty()) {
        Log::Error("MenuSettings: no privacy-policy page is set");
        return false;
    }
    if (StartsWith(address, "https://") || StartsWith(address, "http://")) return System::OpenURL(address);
    const std::filesystem::path relative(address);
    for (const auto& part : relative) {
        // Compares whole path components, so "Docs/../a.html" is refused while "Docs/a..b.html"
        // passes this test.
        if (part == "..") {
            Log::Error("MenuSettings: refused the page '" + address +
                       "': it must lie inside the content folder");
            return false;
        }
    }
    // On Windows "C:page.html" has a root name without being absolute, so both tests are needed.
    if (relative.is_absolute() || relative.has_root_name()) {
        Log::Error("MenuSettings: refused the page '" + address +
                   "': content pages are given relative to content/");
        return false;
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::absolute(Resources::ContentRoot(), error);
    return System::OpenLocalPage(root / relative);
}

}  // namespace qm
