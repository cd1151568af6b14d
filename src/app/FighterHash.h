#pragma once

#include <cstdint>
#include <string>

namespace qm {

/// A fingerprint of the fighters of every loaded scene, in the scenes' own
/// order: each one's numbers (hit points, damage, speeds, chances, level,
/// experience, kills, coins, the flags of its state), the spells it knows and
/// their cooldown states, and its position and rotation, bit for bit. Two runs
/// whose fingerprints match ended with the same fighters in the same places.
/// FNV-1a over the values' bytes, so it is the same on every run of a build.
std::uint64_t FighterHash();

/// The fingerprint as 16 hexadecimal digits.
std::string HashText(std::uint64_t hash);

}  // namespace qm
