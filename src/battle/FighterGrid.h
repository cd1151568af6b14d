#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

class CharacterStats;
class Collider;

/// Where the battle's living fighters stand, taken once and bucketed in
/// square cells over the floor, so that a bot's search for a closer target
/// reads the few fighters near it instead of asking the physics world (a
/// tree walk, a shape test and a sort for every collider in the sphere) a
/// thousand times a frame.
///
/// A search gives what the sphere query over the fighters' bodies gives: the
/// nearest fighter whose body collider the sphere touches, as of the last
/// physics step. The positions taken only rule out fighters that cannot
/// qualify; whoever might is measured where it stands now and its collider
/// tested as the query would test it. That holds while no fighter moves more
/// than kDrift units between the taking and a search — within one frame and
/// one physics pose, which is when the owner takes them afresh. Bots move
/// only in the physics step and the navigation phase, outside the tick walk
/// in which they search; a fighter whose body is a character controller (the
/// player) moves during the walk, by its joystick or a dash, and is measured
/// where it stands at every search instead.
class FighterGrid {
public:
    /// Units a fighter other than a character controller may move between
    /// the taking of the positions and a search: a margin for one placed by
    /// hand in between, as no system of the game does.
    static constexpr float kDrift = 0.5f;
    /// Units a fighter's body collider may reach from its position (a
    /// standing fighter's capsule, its pose up to a step behind its Transform).
    static constexpr float kBodyReach = 3.0f;
    /// The side of a cell, units.
    static constexpr float kCell = 2.0f;

    /// Takes the positions of `fighters` now; empty entries are left out.
    void Rebuild(const std::vector<Ref<CharacterStats>>& fighters);
    /// Adds one fighter that joined after the positions were taken.
    void Add(CharacterStats& fighter);

    /// The fighter other than `skip` nearest to `center` (by its position
    /// now) and nearer than `nearest` units whose body collider the sphere of
    /// `radius` units touches, as Physics::OverlapSphere with `layers` would
    /// list it; of two at the same distance the older collider. nullptr when
    /// there is none.
    CharacterStats* Closest(Vector3 center, float radius, std::uint32_t layers, float nearest,
                            const CharacterStats* skip);

    /// Fighters whose positions are held.
    std::size_t size() const { return entries_.size() + late_.size() + movers_.size(); }

private:
    struct Entry {
        Vector3 position;
        Ref<CharacterStats> fighter;
        Ref<Collider> body;
        bool mover = false;  // its body is a character controller
    };
    struct Best {
        CharacterStats* fighter = nullptr;
        float distance = 0.0f;
        std::uint64_t order = 0;
    };

    struct Body {
        Collider* collider = nullptr;
        bool mover = false;
    };
    Entry Take(CharacterStats& fighter, Body body);
    /// The fighter's body collider, searched for on its object.
    static Body FindBody(CharacterStats& fighter);
    /// The body of the fighter at this place of the registry, from the last taking if it was there.
    Body KnownBody(CharacterStats& fighter, std::size_t& from) const;
    void Consider(Vector3 position, const Entry& entry, Vector3 center, float radius, std::uint32_t layers,
                  const CharacterStats* skip, Best& best) const;

    std::vector<Entry> entries_;            // by cell
    std::vector<Vector3> positions_;        // entries_' positions, read alone by the searches
    std::vector<std::uint32_t> cellStart_;  // cell c holds entries_[cellStart_[c], cellStart_[c + 1])
    std::vector<Entry> late_;               // joined since the taking
    std::vector<Entry> movers_;             // measured where they stand at every search
    std::vector<std::uint32_t> cellOf_;     // scratch for the bucketing
    std::vector<Entry> unsorted_;           // scratch for the bucketing
    float minX_ = 0.0f;
    float minZ_ = 0.0f;
    float cell_ = kCell;
    int columns_ = 0;
    int rows_ = 0;

    // Each fighter's body collider as of the last taking, in registry order.
    struct Known {
        HandleId fighter;
        Ref<Collider> body;
        bool mover = false;
    };
    std::vector<Known> known_;
    std::vector<Known> nextKnown_;  // scratch for the taking
};

}  // namespace qm
