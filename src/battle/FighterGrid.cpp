#include "battle/FighterGrid.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace qm {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void FighterGrid::Rebuild(const std::vector<Ref<CharacterStats>>& fighters) {
    unsorted_.clear();
    late_.clear();
    movers_.clear();
    nextKnown_.clear();
    std::size_t known = 0;
    for (const Ref<CharacterStats>& ref : fighters) {
        CharacterStats* fighter = ref.Get();
        if (!fighter) continue;
        const Body body = KnownBody(*fighter, known);
        nextKnown_.push_back({fighter->handle(), body.collider, body.mover});
        Entry entry = Take(*fighter, body);
        // A fighter flung out of all bounds is read one by one rather than
        // stretching the cells over the void.
        if (entry.mover) {
            movers_.push_back(entry);
        } else {
            (Finite(entry.position) ? unsorted_ : late_).push_back(entry);
        }
    }
    known_.swap(nextKnown_);
    entries_.clear();
    cellStart_.assign(1, 0);
    columns_ = rows_ = 0;
    if (unsorted_.empty()) return;

    float maxX = unsorted_.front().position.x, maxZ = unsorted_.front().position.z;
    minX_ = maxX;
    minZ_ = maxZ;
    for (const Entry& entry : unsorted_) {
        minX_ = std::min(minX_, entry.position.x);
        maxX = std::max(maxX, entry.position.x);
        minZ_ = std::min(minZ_, entry.position.z);
        maxZ = std::max(maxZ, entry.position.z);
    }
    // No more cells than a few per fighter, however far apart they stand.
    const double limit = std::max(64.0, 4.0 * static_cast<double>(unsorted_.size()));
    cell_ = kCell;
    double columns = 0.0, rows = 0.0;
    for (;;) {
        columns = std::floor((static_cast<double>(maxX) - static_cast<double>(minX_)) /
                             static_cast<double>(cell_)) +
                  1.0;
        rows = std::floor((static_cast<double>(maxZ) - static_cast<double>(minZ_)) /
                          static_cast<double>(cell_)) +
               1.0;
        if (columns * rows <= limit) break;
        cell_ *= 2.0f;
    }
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(rows);

    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    cellOf_.clear();
    for (const Entry& entry : unsorted_) {
        const int column = std::min(columns_ - 1, static_cast<int>((entry.position.x - minX_) / cell_));
        const int row = std::min(rows_ - 1, static_cast<int>((entry.position.z - minZ_) / cell_));
        const auto cell = static_cast<std::uint32_t>(row * columns_ + column);
        cellOf_.push_back(cell);
        ++cellStart_[cell + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(unsorted_.size());
    positions_.resize(unsorted_.size());
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < unsorted_.size(); ++i) {
        const std::uint32_t at = next[cellOf_[i]]++;
        entries_[at] = unsorted_[i];
        positions_[at] = unsorted_[i].position;
    }
}

void FighterGrid::Add(CharacterStats& fighter) {
    Entry entry = Take(fighter, FindBody(fighter));
    (entry.mover ? movers_ : late_).push_back(entry);
}

FighterGrid::Entry FighterGrid::Take(CharacterStats& fighter, Body body) {
    return {fighter.transform().position(), &fighter, body.collider, body.mover};
}

FighterGrid::Body FighterGrid::KnownBody(CharacterStats& fighter, std::size_t& from) const {
    // The registry keeps its order: the fallen leave it and newcomers join at
    // its end. So the last taking is read alongside it, skipping the few that
    // fell since; a fighter not found a few places on is searched for.
    constexpr std::size_t kLookAhead = 16;
    const std::size_t end = std::min(known_.size(), from + kLookAhead);
    for (std::size_t at = from; at < end; ++at) {
        if (known_[at].fighter != fighter.handle()) continue;
        from = at + 1;
        if (Collider* body = known_[at].body.Get()) return {body, known_[at].mover};
        break;
    }
    return FindBody(fighter);
}

FighterGrid::Body FighterGrid::FindBody(CharacterStats& fighter) {
    // The fighter's body is the solid collider on its own object; triggers
    // (a weapon's, a dash's contact) are never met by the sphere query.
    for (const auto& component : fighter.gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->IsAlive() && !collider->isTrigger())
            return {collider, dynamic_cast<CharacterController*>(collider) != nullptr};
    }
    return {};
}

CharacterStats* FighterGrid::Closest(Vector3 center, float radius, std::uint32_t layers, float nearest,
                                     const CharacterStats* skip) {
    Best best;
    best.distance = nearest;
    if (!(radius >= 0.0f) || !Finite(center)) return nullptr;
    // Nobody farther than the target (and the drift) can take its place.
    const float reach = std::min(radius + kBodyReach, nearest) + kDrift;
    if (columns_ > 0) {
        auto span = [&](float at, float origin, int count, int& from, int& to) {
            const float low = std::floor((at - reach - origin) / cell_);
            const float high = std::floor((at + reach - origin) / cell_);
            from = static_cast<int>(std::clamp(low, 0.0f, static_cast<float>(count)));
            to = static_cast<int>(std::clamp(high, -1.0f, static_cast<float>(count - 1)));
        };
        int column0 = 0, column1 = 0, row0 = 0, row1 = 0;
        span(center.x, minX_, columns_, column0, column1);
        span(center.z, minZ_, rows_, row0, row1);
        for (int row = row0; row <= row1; ++row) {
            const auto base = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
            const std::uint32_t from = cellStart_[base + static_cast<std::size_t>(column0)];
            const std::uint32_t to =
                column1 >= column0 ? cellStart_[base + static_cast<std::size_t>(column1) + 1] : from;
            for (std::uint32_t i = from; i < to; ++i) {
                Consider(positions_[i], entries_[i], center, radius, layers, skip, best);
            }
        }
    }
    for (const Entry& entry : late_) Consider(entry.position, entry, center, radius, layers, skip, best);
    for (const Entry& entry : movers_) {
        // Ruled in or out by where it stands now, not where it was taken.
        const CharacterStats* fighter = entry.fighter.Get();
        if (fighter) Consider(fighter->transform().position(), entry, center, radius, layers, skip, best);
    }
    return best.fighter;
}

void FighterGrid::Consider(Vector3 position, const Entry& entry, Vector3 center, float radius,
                           std::uint32_t layers, const CharacterStats* skip, Best& best) const {
    // Where it stood then bounds where it stands now: one whose body cannot
    // reach the sphere, or that cannot be as near as the best so far, is not
    // looked at.
    const float limit = std::min(radius + kBodyReach, best.distance) + kDrift;
    if (!((position - center).SqrMagnitude() <= limit * limit)) return;
    CharacterStats* fighter = entry.fighter.Get();
    if (!fighter || fighter == skip) return;
    const float distance = Vector3::Distance(fighter->transform().position(), center);
    const bool tie = best.fighter && distance == best.distance;
    if (!(distance < best.distance) && !tie) return;
    Collider* body = entry.body.Get();
    if (!body || (tie && body->joinOrder() >= best.order)) return;
    if (!Physics::SphereTouches(*body, center, radius, layers)) return;
    best = {fighter, distance, body->joinOrder()};
}

}  // namespace qm
