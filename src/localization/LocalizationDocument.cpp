#include "localization/LocalizationDocument.h"

#include "platform/xml/Xml.h"

namespace qm {

namespace {

// The first child element called exactly `name`. Compared as a string_view so
// a key holding a NUL byte never matches a shorter element name.
pugi::xml_node FirstElement(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::string_view(child.name()) == name) return child;
    }
    return {};
}

}  // namespace

bool LocalizationDocument::Parse(std::string_view text, std::string_view resource, pugi::xml_document& into) {
    into.reset();
    std::unique_ptr<pugi::xml_document> parsed = Xml::Parse(text, resource);
    if (!parsed) return false;  // Xml::Parse has said where the text breaks
    into.reset(*parsed);
    return true;
}

std::string LocalizationDocument::Lookup(const pugi::xml_document& document, std::string_view group,
                                         std::string_view key) {
    std::string result;
    for (pugi::xml_node root = document.first_child(); root; root = root.next_sibling()) {
        if (root.type() != pugi::node_element || std::string_view(root.name()) != kRoot) continue;
        for (pugi::xml_node entries = root.first_child(); entries; entries = entries.next_sibling()) {
            if (entries.type() != pugi::node_element || std::string_view(entries.name()) != group) continue;
            result = TextContent(FirstElement(entries, key));
        }
    }
    return result;
}

std::string LocalizationDocument::Lookup(std::string_view text, std::string_view group,
                                         std::string_view key) {
    pugi::xml_document document;
    Parse(text, "localization text", document);
    return Lookup(document, group, key);
}

std::string LocalizationDocument::TextContent(pugi::xml_node element) {
    std::string text;
    if (!element) return text;
    // Depth-first in document order by hand: down to the first child, else on
    // to the next sibling, else back up until an ancestor below `element` has one.
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && node != element && !node.next_sibling()) node = node.parent();
        if (!node || node == element) break;
        node = node.next_sibling();
    }
    return text;
}

}  // namespace qm
