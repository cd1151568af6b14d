#pragma once

#include "platform/render/Bitmap.h"

namespace qm::tools {

/// The game's icon for desktops and menus, `kAppIconSize` pixels square: a
/// shield with a sword and a quill over marsh reeds, on a rounded tile with
/// transparent corners.
Bitmap MakeAppIcon();
inline constexpr int kAppIconSize = 256;

}  // namespace qm::tools
