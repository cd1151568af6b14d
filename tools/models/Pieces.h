#pragma once

#include <span>
#include <string_view>

#include "GlbWriter.h"

namespace qm::tools {

/// How one equipment model piece is built: its shapes on the rig, and the
/// colour its glowing parts give off (black for a piece that has none).
struct PieceDesign {
    std::string_view name;  ///< the item's "equipmentModel"
    Rgb glow;
    void (*build)(MeshBuilder&);
};

std::span<const PieceDesign> HelmetDesigns();
std::span<const PieceDesign> ArmourDesigns();
std::span<const PieceDesign> TrouserDesigns();
std::span<const PieceDesign> WeaponDesigns();

/// The design named `name` among all four parts, or nullptr.
const PieceDesign* FindDesign(std::string_view name);

/// The piece as a file: one primitive per finish, its shine set by `rarity`
/// ("normal", "rare", "epic", "legendary"): cloth stays matte, metal
/// polishes up with rarity, and glowing parts light from epic on.
ModelFile MakePiece(const PieceDesign& design, std::string_view rarity);

}  // namespace qm::tools
