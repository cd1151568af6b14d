#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qm {

/// Reading a localization document: parsing its text and looking texts up.
/// Kept apart from the scene component and free of engine state, so the same
/// rules serve the component, the content checks and a fuzz driver.
///
/// The document is `<Localization>` holding group elements (the element name
/// is the group, e.g. "UI"), each holding entry elements (the element name is
/// the key, e.g. "LvlUpWindow") whose text is the localized text, used as it
/// stands: format placeholders "{0}" and colour tags stay in it.
class LocalizationDocument {
public:
    /// Name of the document's root element.
    static constexpr const char* kRoot = "Localization";

    /// Parses `text` into `into`. A text that is not well-formed XML is logged
    /// naming `resource` and leaves `into` empty, so every lookup yields "".
    static bool Parse(std::string_view text, std::string_view resource, pugi::xml_document& into);

    /// The text of entry `key` of group `group`: for every root element named
    /// "Localization" and every group element named `group` within it, in
    /// document order, the result becomes the text of that group's first
    /// entry named `key` ("" when the group lacks it). So the last group
    /// element decides, and a missing group, a missing key or an entry without
    /// text all give "".
    static std::string Lookup(const pugi::xml_document& document, std::string_view group,
                              std::string_view key);

    /// Parse and Lookup in one: what a text resource yields for group and key.
    static std::string Lookup(std::string_view text, std::string_view group, std::string_view key);

    /// Every piece of character data (text and CDATA) under `element`, in
    /// document order, joined; comments and processing instructions are left
    /// out. Walks the tree without recursion, so no nesting depth can exhaust
    /// the stack.
    static std::string TextContent(pugi::xml_node element);
};

}  // namespace qm
