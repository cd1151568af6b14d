// A localization document, read as the interface texts read it.
//
// Properties: a rejected text gives "" for every lookup; an accepted one,
// written back as XML, reads back to a document where every group and key it
// names looks up the very same text.

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "localization/LocalizationDocument.h"

namespace qm::fuzz {
namespace {

using Names = std::set<std::pair<std::string, std::string>>;

// Every (group, key) the document's roots name, and a few that no document holds.
Names Lookups(const pugi::xml_document& document) {
    Names names = {{"UI", "Continue"}, {"UI", ""}, {"", ""}, {"Battle", "AttackButton"}};
    for (pugi::xml_node root : document.children()) {
        for (pugi::xml_node group : root.children()) {
            names.insert({group.name(), ""});
            for (pugi::xml_node key : group.children()) names.insert({group.name(), key.name()});
        }
    }
    return names;
}

std::string Write(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    pugi::xml_document document;
    const bool accepted = LocalizationDocument::Parse(fuzz::Text(data, size), "fuzz", document);
    const fuzz::Names names = fuzz::Lookups(document);
    if (!accepted) {
        QM_FUZZ_CHECK(!document.first_child());
        for (const auto& [group, key] : names)
            QM_FUZZ_CHECK(LocalizationDocument::Lookup(document, group, key).empty());
        return 0;
    }
    const std::string written = fuzz::Write(document);
    pugi::xml_document again;
    QM_FUZZ_CHECK(LocalizationDocument::Parse(written, "written", again));
    for (const auto& [group, key] : names) {
        QM_FUZZ_CHECK(LocalizationDocument::Lookup(again, group, key) ==
                      LocalizationDocument::Lookup(document, group, key));
    }
    QM_FUZZ_CHECK(fuzz::Write(again) == written);
    return 0;
}
