#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the rarity enumeration and its value names. Rarity only picks the
/// frame picture of a list element: "rarity_" followed by the value's name.
class Rarity {
public:
    enum class RarityType : int { normal = 0, rare = 1, epic = 2, legendary = 3 };

    static constexpr std::array<RarityType, 4> kValues = {RarityType::normal, RarityType::rare,
                                                          RarityType::epic, RarityType::legendary};
    static constexpr std::array<std::string_view, 4> kNames = {"normal", "rare", "epic", "legendary"};

    /// The value's name; "" for a value outside the enumeration.
    static constexpr std::string_view Name(RarityType rarity) {
        const auto index = static_cast<std::size_t>(rarity);
        return index < kNames.size() ? kNames[index] : std::string_view{};
    }
    /// The value named `name` exactly, or nothing.
    static constexpr std::optional<RarityType> Parse(std::string_view name) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == name) return kValues[i];
        }
        return std::nullopt;
    }
};

}  // namespace qm
