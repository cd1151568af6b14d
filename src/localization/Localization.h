#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class TextLocalization;

/// The interface language of a scene. When the scene is created it loads the
/// document of the profile's language ("XML/Localization_RU" or "_EN"); when
/// it starts it fills every TextLocalization label of the loaded scenes; code
/// that builds a text at run time asks TakeTextLocalization. Every scene that
/// shows localized text holds one (the menu and the battle).
class Localization : public Singleton<Localization> {
public:
    /// Resource path of a language's document, less the language code.
    static constexpr const char* kPathPrefix = "XML/Localization_";

    Localization() = default;
    /// A scene's document is its own: never cloned, one per scene.
    Localization(const Localization&) = delete;

    /// The loaded document; empty until a load succeeds, and after a failed one.
    pugi::xml_document LocalizationXML;

    /// The labels found by the last start, shared by the whole program. Held
    /// as handles: a scene load destroys the labels while the list outlives
    /// them, so an entry of an unloaded scene reads as empty instead of
    /// pointing at freed memory. Each start refills the list.
    static inline std::vector<Ref<TextLocalization>> textLocalizationsMass;

    /// Loads the document of the profile's `language` into LocalizationXML.
    /// Without a profile, or with a document that is missing or malformed
    /// (logged with its path), the document stays empty.
    void LoadLocalizationFile();

    /// Switches the interface to `_language` ("RU" or "EN"): stores it in the
    /// profile (which writes the save file) and reloads the active scene by
    /// its name at the end of the frame, so every label is filled anew. The
    /// language already in use changes nothing and reloads nothing.
    void ChangeOfLocalization(std::string _language);

    /// The text of entry `key` in group `group` ("" for a missing group, key
    /// or text; the last of repeated groups decides). See LocalizationDocument.
    std::string TakeTextLocalization(std::string_view group, std::string_view key) const;

protected:
    void Awake() override { LoadLocalizationFile(); }
    /// Collects every label, shown and hidden, and fills each in the order found.
    void Start() override;
};

}  // namespace qm
