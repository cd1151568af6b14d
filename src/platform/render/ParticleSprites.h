#pragma once

#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Bitmap.h"

namespace qm {

/// The pictures particles are drawn with, painted in code (the same bytes on
/// every run): one square tile per ParticleSystem::Sprite, in sprite order,
/// kColumns to a row. Each texel holds three masks rather than a colour, so
/// one picture serves every tint: red is the coverage (the particle's
/// opacity), green the white-hot core (mixed toward white), blue the shade
/// (a multiplier on the particle's colour, for the depth of smoke).
struct ParticleSprites {
    static constexpr int kTile = 64;  ///< pixels across a tile at full size
    static constexpr int kColumns = 4;
    static constexpr int kRows = (ParticleSystem::kSpriteCount + kColumns - 1) / kColumns;
    /// Mip levels painted below the full size; a tile keeps at least 8 pixels across.
    static constexpr int kMipLevels = 3;

    /// The whole atlas at full size: kColumns × kRows tiles.
    static Bitmap Atlas();
    /// The atlas and each half-size level below it, down to kMipLevels, each
    /// averaged from the one above so no tile bleeds into its neighbour.
    static std::vector<Bitmap> MipChain();
    /// The three masks of `sprite` at (u, v) in [-1, 1] across its tile (v up).
    static Color Masks(ParticleSystem::Sprite sprite, float u, float v);
};

}  // namespace qm
