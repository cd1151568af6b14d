#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class Collider;
class Scene;

/// Which fighter a collider belongs to — the CharacterStats on its attached
/// rigid body — remembered per collider. The bots' search for a closer
/// target meets the same fighters' colliders tick after tick; asking each
/// collider's objects anew (a walk up to the body, then through its
/// components) was most of a crowded battle's frame.
///
/// An answer is kept for the collider's life, so it assumes what holds for
/// every fighter the battle makes: its body and numbers are in place before
/// its collider can be met. Entries of destroyed colliders are swept out as
/// the table grows, so it stays about as large as the colliders alive.
///
/// Each scene has one (`Scene::Service`), shared by the blows and spells that
/// ask it which fighters their sphere met and by the bots' search.
class FighterLookup {
public:
    FighterLookup() = default;
    /// As a scene's service.
    explicit FighterLookup(Scene&) {}

    /// The fighter `collider` belongs to, or nullptr for a collider without
    /// one (or whose fighter has been destroyed).
    CharacterStats* FighterOf(const Collider& collider);

    /// Colliders remembered, the destroyed ones not yet swept included.
    std::size_t size() const { return fighters_.size(); }

private:
    static std::uint64_t Key(HandleId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
    void SweepDestroyed();

    std::unordered_map<std::uint64_t, Ref<CharacterStats>> fighters_;
    std::size_t sweepAt_ = kFirstSweep;
    static constexpr std::size_t kFirstSweep = 64;
};

}  // namespace qm
