/*
 * Resolves a picture from an atlas name and a sprite name. Awake loads whichever atlas the scene
 * left empty, and TakeSprite only reads them, so before Awake an atlas not set by the scene yields
 * nullptr.
 */
#include "presentation/SpriteManager.h"

#include <string>

#include "platform/core/Log.h"

namespace qm {

void SpriteManager::Awake() {
    if (!AtlasGUI) AtlasGUI = SpriteAtlas::Get(kGui);
    if (!AtlasIcons) AtlasIcons = SpriteAtlas::Get(kIcons);
}

std::shared_ptr<const Sprite> SpriteManager::TakeSprite(std::string_view NameAtlas,
                                                        std::string_view NameSprite) const {
    const SpriteAtlas* atlas = nullptr;
    if (NameAtlas == kGui) {
        atlas = AtlasGUI.get();
    } else if (NameAtlas == kIcons) {
        atlas = AtlasIcons.get();
    } else {
        // An unknown atlas name is logged on every call, since no earlier load could have reported
        // it.
        Log::Error("SpriteManager: there is no atlas \"" + std::string(NameAtlas) +
                   "\"; the atlases are \"GUI\" and \"Icons\"");
        return nullptr;
    }
    // A missing atlas was reported once when it failed to load.
    return atlas ? atlas->GetSprite(NameSprite) : nullptr;
}

}  // namespace qm
