/*
 * Loads two documents in a fixed order and starts ConfigsManager only when both have parsed.
 */
#include "framework/XMLManager.h"

#include "framework/ConfigsManager.h"
#include "platform/resources/Resources.h"
#include "platform/xml/Xml.h"

namespace qm {

bool XMLManager::LoadDocument(const char* resource, pugi::xml_document& into) {
    std::optional<std::string> text = Resources::LoadText(resource);
    if (!text) return false;  // Resources has said which file is missing
    DocLoad = std::move(*text);
    std::unique_ptr<pugi::xml_document> parsed = Xml::Parse(DocLoad, resource);
    if (!parsed) return false;
    // The tree is copied only after a successful parse, so a failure leaves the previous content
    // of `into` in place.
    into.reset(*parsed);
    return true;
}

void XMLManager::Load() {
    if (!LoadDocument(kMainConfigs, Configs)) return;
    if (!LoadDocument(kSpellConfigs, SpellConfigs)) return;
    if (ConfigsManager* configs = ConfigsManager::instance()) configs->StartLoadConfig();
}

}  // namespace qm
