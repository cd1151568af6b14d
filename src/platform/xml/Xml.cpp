/*
 * Wraps pugixml lookups and turns parse failures and malformed values into log lines that say
 * where they occurred. The typed number readers go through ElementNumber or AttributeNumber, which
 * fetch the text, then through Convert, which picks the parser and words the error. Nothing is
 * kept between calls. Nodes handed out point into the document that Parse returned, so that
 * document must outlive them.
 */
#include "platform/xml/Xml.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"

namespace qm {
namespace {

constexpr std::string_view kFloatNotation = "a number such as 12.5, -3, 1e-2, INF or NaN";
constexpr std::string_view kIntNotation = "a whole number such as 12 or -3";

// pugixml wants NUL-terminated names; element names are short, so a copy is cheap.
std::string Name(std::string_view name) { return std::string(name); }

template <typename Number>
std::optional<Number> Convert(std::string_view text, std::string_view resource, const std::string& where) {
    std::optional<Number> number;
    std::string_view expected;
    // Settled at compile time. Every type but float lands in the ParseInt branch, so a further
    // number type needs a branch of its own.
    if constexpr (std::is_same_v<Number, float>) {
        number = Xml::ParseFloat(text);
        expected = kFloatNotation;
    } else {
        number = Xml::ParseInt(text);
        expected = kIntNotation;
    }
    if (!number) {
        Log::Error(std::string(resource) + ": " + where + " is '" + std::string(text) + "', expected " +
                   std::string(expected));
    }
    return number;
}

template <typename Number>
std::optional<Number> ElementNumber(pugi::xml_node element, std::string_view resource) {
    // Tested before converting: an empty node yields empty text, which would otherwise be reported
    // as a malformed number in "the document".
    if (!element) {
        Log::Error(std::string(resource) +
                   ": no element to read a number from (an element above it is missing)");
        return std::nullopt;
    }
    return Convert<Number>(Xml::Text(element), resource, "the text of " + Xml::PathOf(element));
}

template <typename Number>
std::optional<Number> AttributeNumber(pugi::xml_node element, std::string_view name,
                                      std::string_view resource) {
    const std::string where = "attribute '" + Name(name) + "' of " + Xml::PathOf(element);
    std::optional<std::string> text = Xml::Attribute(element, name);
    // Only an absent attribute stops here. One that is present but empty goes on to Convert and is
    // logged as malformed instead.
    if (!text) {
        Log::Error(std::string(resource) + ": " + where + " is missing");
        return std::nullopt;
    }
    return Convert<Number>(*text, resource, where);
}

}  // namespace

std::unique_ptr<pugi::xml_document> Xml::Parse(std::string_view text, std::string_view resource) {
    auto document = std::make_unique<pugi::xml_document>();
    // load_buffer parses a private copy, so `text` need not outlive this call.
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (result) return document;

    // pugixml reports a byte offset; people look for a line and column.
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = 1 + (lineStart == std::string_view::npos ? offset : offset - lineStart - 1);
    Log::Error(std::string(resource) + ":" + std::to_string(line) + ":" + std::to_string(column) +
               ": cannot parse XML (byte offset " + std::to_string(offset) + "): " + result.description());
    return nullptr;
}

pugi::xml_node Xml::Child(pugi::xml_node parent, std::string_view name) {
    // The temporary string lives until the full expression ends, which covers the lookup. An empty
    // parent gives an empty node, so lookups can be chained.
    return parent.child(Name(name).c_str());
}

pugi::xml_node Xml::RequireChild(pugi::xml_node parent, std::string_view name, std::string_view resource) {
    pugi::xml_node child = Child(parent, name);
    if (!child) {
        Log::Error(std::string(resource) + ": " + PathOf(parent) + " has no element <" + Name(name) +
                   ">, which is required");
    }
    // Still empty after a logged failure, so the caller has to test it.
    return child;
}

std::optional<std::string> Xml::Attribute(pugi::xml_node element, std::string_view name) {
    pugi::xml_attribute attribute = element.attribute(Name(name).c_str());
    // The handle tells a missing attribute from an empty one; value() returns "" for both.
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

std::string Xml::Text(pugi::xml_node element) { return element.text().get(); }

std::optional<float> Xml::FloatText(pugi::xml_node element, std::string_view resource) {
    return ElementNumber<float>(element, resource);
}

std::optional<int> Xml::IntText(pugi::xml_node element, std::string_view resource) {
    return ElementNumber<int>(element, resource);
}

std::optional<float> Xml::FloatAttribute(pugi::xml_node element, std::string_view name,
                                         std::string_view resource) {
    return AttributeNumber<float>(element, name, resource);
}

std::optional<int> Xml::IntAttribute(pugi::xml_node element, std::string_view name,
                                     std::string_view resource) {
    return AttributeNumber<int>(element, name, resource);
}

std::string Xml::PathOf(pugi::xml_node element) {
    std::vector<std::string_view> names;
    // Climbs from the element to the root and stops at the document node, which is not a
    // node_element. Names arrive leaf first, hence the reversed loop below.
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
        names.emplace_back(node.name());
    }
    // Reached for an empty node or for the document node itself.
    if (names.empty()) return "the document";
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path += '/';
        path += *name;
    }
    return path;
}

}  // namespace qm
