#pragma once

#include <span>
#include <string_view>

#include "GlbWriter.h"

namespace qm::tools {

/// One model that dresses the arena (a crate, a torch, a clump of reeds):
/// still, unrigged, in the engine's space with its origin where it stands
/// (or, for what hangs on a wall, where it meets the wall, facing +z).
struct PropDesign {
    std::string_view name;  ///< the file's name under Models/Props/
    void (*build)(MeshBuilder&);
};

std::span<const PropDesign> PropDesigns();

/// The prop as a file: one primitive per finish (wood and stone stay matte,
/// iron has a dull shine, fire glows).
ModelFile MakeProp(const PropDesign& design);

}  // namespace qm::tools
