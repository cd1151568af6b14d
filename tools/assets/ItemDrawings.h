#pragma once

#include <span>

#include "Style.h"

namespace qm::tools {

/// One equipment piece's picture, drawn onto a clear kIconSize square.
struct ItemDrawing {
    const char* sprite;  ///< the item's "spriteItem"
    void (*draw)(Bitmap&);
};

std::span<const ItemDrawing> HelmetDrawings();
std::span<const ItemDrawing> ArmourDrawings();
std::span<const ItemDrawing> TrouserDrawings();
std::span<const ItemDrawing> WeaponDrawings();

/// The material of a surface of colour `rgb` as the models give it: cloth
/// stays matte, leather has a little sheen, metal more.
inline Material Cloth(std::uint32_t rgb) { return Tones(Hex(rgb), 0.0f); }
inline Material Hide(std::uint32_t rgb) { return Tones(Hex(rgb), 0.15f); }
inline Material Metal(std::uint32_t rgb) { return Tones(Hex(rgb), 0.5f); }

/// A ring-mail pattern of small links over `within`, in `color`.
void ChainLinks(Bitmap& b, const Shape& within, Color color);

}  // namespace qm::tools
