#pragma once

#include <string>
#include <vector>

#include "AtlasWriter.h"

namespace qm::tools {

/// The "GUI" atlas: panels, buttons, the joystick, the spell slots, bars, rarity frames.
AtlasWriter MakeGuiAtlas();
/// The "Icons" atlas: a picture per spell, per upgrade and per item in `itemSprites`.
AtlasWriter MakeIconAtlas(const std::vector<std::string>& itemSprites);

/// The icon names the game asks for: the spell and the upgrade value names.
const std::vector<std::string>& SpellIconNames();
const std::vector<std::string>& UpgradeIconNames();

}  // namespace qm::tools
