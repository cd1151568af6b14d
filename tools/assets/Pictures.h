#pragma once

#include <string>
#include <vector>

#include "AtlasWriter.h"

namespace qm::tools {

/// The "GUI" atlas: panels, buttons, the joystick, bars, rarity frames.
AtlasWriter MakeGuiAtlas();
/// The "Icons" atlas: a picture per spell, per upgrade and per item in `itemSprites`.
AtlasWriter MakeIconAtlas(const std::vector<std::string>& itemSprites);

/// Sprite names the game asks for (the spell and upgrade value names, the rarity frames).
const std::vector<std::string>& SpellIconNames();
const std::vector<std::string>& UpgradeIconNames();
const std::vector<std::string>& GuiSpriteNames();

}  // namespace qm::tools
