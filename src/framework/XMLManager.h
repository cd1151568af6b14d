#pragma once

#include <string>

#include <pugixml.hpp>

#include "framework/Singleton.h"

namespace qm {

/// Loads the battle's two configuration documents when its scene loads and
/// keeps them parsed: the main balance values ("XML/MainConfigs") and the
/// spells' numbers ("XML/SpellConfigs"), then has ConfigsManager copy the
/// main values out. Never cloned: one per battle scene.
class XMLManager : public Singleton<XMLManager> {
public:
    static constexpr const char* kMainConfigs = "XML/MainConfigs";
    static constexpr const char* kSpellConfigs = "XML/SpellConfigs";

    XMLManager() = default;
    XMLManager(const XMLManager&) = delete;

    pugi::xml_document Configs;       ///< the main configuration; empty until loaded
    pugi::xml_document SpellConfigs;  ///< the spell configuration; empty until loaded

    /// The load sequence: main document, spell document, then the copy into
    /// ConfigsManager. A missing or malformed document is logged with its
    /// resource path and stops the sequence there.
    void Load();

protected:
    void Awake() override { Load(); }

private:
    bool LoadDocument(const char* resource, pugi::xml_document& into);

    std::string DocLoad;  // the text resource loaded last
};

}  // namespace qm
