#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the lock-kind enumeration and its value names. The only kind,
/// `rank`, opens a piece for purchase once the account level reaches its `lockId`.
class Lock {
public:
    enum class LockType : int { rank = 0 };

    static constexpr std::array<LockType, 1> kValues = {LockType::rank};
    static constexpr std::array<std::string_view, 1> kNames = {"rank"};

    /// The value's name; "" for a value outside the enumeration.
    static constexpr std::string_view Name(LockType lock) {
        const auto index = static_cast<std::size_t>(lock);
        return index < kNames.size() ? kNames[index] : std::string_view{};
    }
    /// The value named `name` exactly, or nothing.
    static constexpr std::optional<LockType> Parse(std::string_view name) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == name) return kValues[i];
        }
        return std::nullopt;
    }
};

}  // namespace qm
