/*
 * Turns a named equipment design and a rarity into a model ready to be written. FindDesign
 * searches the design tables, and MakePiece runs the design's build function on a fresh
 * MeshBuilder, then makes one material and one primitive of each finish it used. Rarity changes
 * the materials' values and names but not the shape, as build is not told of it.
 */
#include "Pieces.h"

#include <algorithm>

namespace qm::tools {
namespace {

int RarityRank(std::string_view rarity) {
    if (rarity == "rare") return 1;
    if (rarity == "epic") return 2;
    if (rarity == "legendary") return 3;
    return 0;
}

ModelMaterial MaterialFor(Finish finish, int rank, Rgb glow) {
    const float r = static_cast<float>(rank);
    switch (finish) {
        case Finish::Skin:
            return {"Skin", 0.0f, 0.8f, {}};
        case Finish::Cloth:
            return {"Cloth", 0.0f, 0.95f - 0.05f * r, {}};
        case Finish::Leather:
            return {"Leather", 0.0f, 0.75f - 0.08f * r, {}};
        case Finish::Metal:
            return {"Metal", 0.55f + 0.13f * r, 0.6f - 0.13f * r, {}};
        case Finish::Gold:
            return {"Gold", 0.9f, 0.45f - 0.08f * r, {}};
        case Finish::Glow:
            break;
    }
    // Below epic a glowing part is only bright paint.
    const float strength = rank >= 3 ? 1.0f : (rank == 2 ? 0.6f : 0.0f);
    return {"Glow",
            0.0f,
            0.4f,
            {strength * static_cast<float>(glow.r) / 255.0f, strength * static_cast<float>(glow.g) / 255.0f,
             strength * static_cast<float>(glow.b) / 255.0f}};
}

}  // namespace

const PieceDesign* FindDesign(std::string_view name) {
    for (auto designs : {HelmetDesigns(), ArmourDesigns(), TrouserDesigns(), WeaponDesigns()}) {
        const auto found = std::find_if(designs.begin(), designs.end(),
                                        [&](const PieceDesign& d) { return d.name == name; });
        // The pointer leads into the table behind the span, not into the temporary list, so it
        // outlives this loop.
        if (found != designs.end()) return &*found;
    }
    return nullptr;
}

ModelFile MakePiece(const PieceDesign& design, std::string_view rarity) {
    MeshBuilder b;
    design.build(b);
    ModelFile model;
    model.meshName = std::string(design.name);
    const int rank = RarityRank(rarity);
    for (const auto& [finish, triangles] : b.parts()) {
        model.materials.push_back(MaterialFor(finish, rank, design.glow));
        model.materials.back().name = std::string(rarity) + "_" + model.materials.back().name;
        // Material and primitive are added in pairs, so the index is that of the material just
        // pushed.
        model.primitives.push_back({static_cast<int>(model.materials.size()) - 1, triangles});
    }
    return model;
}

}  // namespace qm::tools
