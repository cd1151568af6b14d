#include "localization/TextLocalization.h"

#include "localization/Localization.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace qm {

void TextLocalization::LoadText() {
    // Looked up here rather than when created: a label on a hidden window has
    // not been created yet when the scene's start fills it.
    if (!textLocal) textLocal = GetComponent<Text>();
    if (!textLocal) return;
    Localization* localization = Localization::instance();
    if (!localization) return;
    textLocal->SetText(localization->TakeTextLocalization(TypeLocalKey, LocalKey));
}

void TextLocalization::OnClone(const CloneMap& map) { map.Remap(textLocal); }

}  // namespace qm
