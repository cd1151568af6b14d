#pragma once

#include <memory>
#include <string_view>

#include "framework/Singleton.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace qm {

/// Hands out pictures of the two interface atlases by name: "GUI" (frames,
/// buttons, bars) and "Icons" (spells, upgrades, items). One per scene that
/// shows pictures chosen at run time.
class SpriteManager : public Singleton<SpriteManager> {
public:
    static constexpr std::string_view kGui = "GUI";
    static constexpr std::string_view kIcons = "Icons";

    /// Scene data; an atlas left empty is loaded from content when the manager wakes.
    std::shared_ptr<const SpriteAtlas> AtlasGUI;
    std::shared_ptr<const SpriteAtlas> AtlasIcons;

    /// The picture `NameSprite` of the atlas `NameAtlas` ("GUI" or "Icons"),
    /// or nullptr: for another atlas name, a missing atlas or a name the atlas
    /// lacks (logged), so the image it is given shows no picture.
    std::shared_ptr<const Sprite> TakeSprite(std::string_view NameAtlas, std::string_view NameSprite) const;

protected:
    void Awake() override;
};

}  // namespace qm
