#pragma once

#include "platform/render/Bitmap.h"

namespace qm::tools {

/// The pictures the arena is dressed in. Each tiles seamlessly in both
/// directions and is the same bytes on every run.

/// Marsh flagstones: rows of worn stone flags of uneven length, mud and moss
/// in the joints. Square; drawn over 7 × 7 units of floor.
Bitmap MakeArenaFloor(int size);
/// Dressed stone blocks in five courses with dark mortar, damp and mossy
/// toward the bottom edge. Square; drawn over 3 × 3 units of wall (one wall's
/// height), the picture's bottom row at the foot of the wall.
Bitmap MakeArenaWall(int size);
/// Mud, sedge and puddles: the marsh outside the walls. Square; drawn over
/// 16 × 16 units.
Bitmap MakeMarshGround(int size);

}  // namespace qm::tools
