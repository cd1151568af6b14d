#pragma once

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Thin helpers over pugixml for the game's definition files. Numbers follow
/// the XML Schema notation, never the C locale, so a file reads the same on
/// every machine. Helpers that take a `resource` log failures naming it, the
/// element's path and what was expected; nothing here throws.
class Xml {
public:
    /// The parsed document, or null with an error naming the resource, the
    /// line and column, the byte offset and pugixml's description.
    static std::unique_ptr<pugi::xml_document> Parse(std::string_view text, std::string_view resource);

    /// The first child element called `name`; an empty node if there is none.
    static pugi::xml_node Child(pugi::xml_node parent, std::string_view name);
    /// As Child, but a missing element is logged as an error.
    static pugi::xml_node RequireChild(pugi::xml_node parent, std::string_view name,
                                       std::string_view resource);

    /// The attribute's value, or nothing if the element lacks it.
    static std::optional<std::string> Attribute(pugi::xml_node element, std::string_view name);
    /// The element's own text (its first text or CDATA child); empty if none.
    static std::string Text(pugi::xml_node element);

    /// The element's text as a number; a missing element or a text that is no
    /// number in XML Schema notation is logged.
    static std::optional<float> FloatText(pugi::xml_node element, std::string_view resource);
    static std::optional<int> IntText(pugi::xml_node element, std::string_view resource);
    /// An attribute as a number; missing or malformed is logged.
    static std::optional<float> FloatAttribute(pugi::xml_node element, std::string_view name,
                                               std::string_view resource);
    static std::optional<int> IntAttribute(pugi::xml_node element, std::string_view name,
                                           std::string_view resource);

    /// An xs:float literal: optional "+" or "-", digits with an optional "."
    /// fraction ("5.", ".5" and "12.5" all count), an optional exponent
    /// ("e"/"E", optional sign, digits); or "INF", "+INF", "-INF", "NaN".
    /// Surrounding XML white space (space, tab, CR, LF) is ignored. Values
    /// beyond float's range become infinities, values too small become zero,
    /// as the XML Schema rules say.
    static std::optional<float> ParseFloat(std::string_view text);
    /// An xs:int literal: optional sign and decimal digits, within int range.
    static std::optional<int> ParseInt(std::string_view text);

    /// "/Root/Child/Leaf" — where an element sits, for error messages.
    static std::string PathOf(pugi::xml_node element);
};

}  // namespace qm
