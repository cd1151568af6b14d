#pragma once

#include <string>
#include <string_view>

namespace qm {

/// The menu's settings document, "XML/MenuConfigs": the privacy-policy page
/// per interface language, either an https:// address or a page shipped
/// under content/ (a path relative to the content root):
///
///     <MenuConfigs>
///       <PrivacyPolicy language="EN">Docs/PrivacyPolicy_EN.html</PrivacyPolicy>
///     </MenuConfigs>
class MenuSettings {
public:
    static constexpr const char* kDocument = "XML/MenuConfigs";

    /// The privacy-policy page for `language` ("RU", "EN"); the first page
    /// given when none is for that language; "" (logged) when the document has none.
    static std::string PrivacyPolicyAddress(std::string_view language);
    /// Opens `address` with the desktop's launcher: an http(s) address as it
    /// is, a content page by its file. A content path that leaves the content
    /// folder (absolute, or with "..") is refused, like any page that is not
    /// an .html file there. False (logged) when nothing was opened.
    static bool OpenPage(const std::string& address);
};

}  // namespace qm
