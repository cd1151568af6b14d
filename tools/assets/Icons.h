#pragma once

#include <string_view>

#include "platform/render/Bitmap.h"

namespace qm::tools {

/// Width and height of every picture of the "Icons" atlas, pixels: at the
/// largest size the interface shows an icon (a level-up card at 1920×1080)
/// it is drawn at about its own size.
inline constexpr int kIconSize = 128;

/// The round medallion of the spell named `name` (a SpellType value name);
/// an empty picture for a name that is not a spell.
Bitmap SpellIcon(std::string_view name);
/// The square badge of the upgrade named `name` (an UpgradType value name);
/// an empty picture for a name that is not an upgrade.
Bitmap UpgradeIcon(std::string_view name);
/// The picture of the equipment piece whose icon is `sprite` (an item's
/// "spriteItem"): the piece itself on a clear ground. A name the drawings
/// do not know gets its part's plain outline (the part is read from the
/// name: "helmet", "armor", "pants", else a weapon).
Bitmap ItemIcon(std::string_view sprite);

}  // namespace qm::tools
