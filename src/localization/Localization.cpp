#include "localization/Localization.h"

#include "localization/LocalizationDocument.h"
#include "localization/TextLocalization.h"
#include "platform/core/Find.h"
#include "platform/resources/Resources.h"
#include "profile/PlayerProfile.h"

namespace qm {

void Localization::LoadLocalizationFile() {
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    // The code comes from the save file; Resources refuses absolute paths and
    // ".." parts, so an edited save can only name a missing document.
    const std::string path = kPathPrefix + profile->language;
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) return;  // Resources has said which file is missing
    LocalizationDocument::Parse(*text, path, LocalizationXML);
}

void Localization::ChangeOfLocalization(std::string _language) {
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    if (_language == profile->language) return;
    profile->ChangeLanguage(_language);
    Scene* shown = SceneManager::GetActiveScene();
    if (!shown) return;
    SceneManager::LoadScene(shown->name());
}

std::string Localization::TakeTextLocalization(std::string_view group, std::string_view key) const {
    return LocalizationDocument::Lookup(LocalizationXML, group, key);
}

void Localization::Start() {
    textLocalizationsMass.clear();
    for (TextLocalization* label : FindObjectsOfType<TextLocalization>(true)) {
        textLocalizationsMass.emplace_back(label);
    }
    for (const Ref<TextLocalization>& label : textLocalizationsMass) {
        // A label's filling never destroys another, but the handle costs one check.
        if (TextLocalization* alive = label.Get()) alive->LoadText();
    }
}

}  // namespace qm
