#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the equipment slot enumeration and its value names. The names
/// are also used as text: the equipment window's tabs pass "helmet", "armor",
/// "pants" or "weapons".
class EquipmentType {
public:
    enum class EquipmentPart : int { helmet = 0, armor = 1, pants = 2, weapons = 3 };

    static constexpr std::array<EquipmentPart, 4> kParts = {EquipmentPart::helmet, EquipmentPart::armor,
                                                            EquipmentPart::pants, EquipmentPart::weapons};
    static constexpr std::array<std::string_view, 4> kNames = {"helmet", "armor", "pants", "weapons"};

    /// The value's name; "" for a value outside the enumeration.
    static constexpr std::string_view Name(EquipmentPart part) {
        const auto index = static_cast<std::size_t>(part);
        return index < kNames.size() ? kNames[index] : std::string_view{};
    }
    /// The value named `name` exactly, or nothing.
    static constexpr std::optional<EquipmentPart> Parse(std::string_view name) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == name) return kParts[i];
        }
        return std::nullopt;
    }
};

}  // namespace qm
