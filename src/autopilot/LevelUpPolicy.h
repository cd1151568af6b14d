#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// How the autopilot picks among the three cards of a level-up choice. The
/// cards are read by their pictures' names, the SpellType or UpgradType value
/// names; the autopilot knows the spells it has learned from its own buttons.
///
/// - `random`: any of the three, evenly.
/// - `greedy-damage`: the most damage now. Spells by the damage they add per
///   second of their cooldown, from the spell document's numbers (the blows
///   and projectiles, the poison aura over its pulses, the berserk's extra
///   swings); spells that deal none come last. Upgrades: damage, then attack
///   speed, critical chance, bleeding, vampirism, hit points, movement speed.
/// - `spells-first`: the spells it uses best and has not learned yet (heals
///   and shields, then the blows around it, then freezes, dashes and
///   projectiles, which need aiming); at the other levels the upgrades that
///   keep it alive to the next spell level: hit points, vampirism, damage...
class LevelUpPolicy {
public:
    enum class Kind { random, greedyDamage, spellsFirst };
    static constexpr std::array<std::string_view, 3> kNames{"random", "greedy-damage", "spells-first"};

    LevelUpPolicy() = default;
    explicit LevelUpPolicy(Kind kind) : kind_(kind) {}

    /// The policy named `name` (one of kNames), if any.
    static std::optional<LevelUpPolicy> Parse(std::string_view name);
    Kind kind() const { return kind_; }
    std::string_view name() const { return kNames[static_cast<std::size_t>(kind_)]; }

    /// The index of the card to take among `offered` (names of one kind),
    /// with `known` the spells already learned. `draw` is a fresh random
    /// number of the caller's own, used by `random` and to break no ties.
    /// 0 for an empty offer.
    int Choose(const std::vector<std::string>& offered, const std::vector<std::string>& known,
               std::uint32_t draw) const;

    /// Damage a spell adds per second of its cooldown, in percent of a blow,
    /// from the loaded spell document (0 for a spell that deals none, or
    /// without the document).
    static float DamagePerCooldownSecond(std::string_view spell);

private:
    Kind kind_ = Kind::random;
};

}  // namespace qm
