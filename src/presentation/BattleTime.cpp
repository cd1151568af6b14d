#include "presentation/BattleTime.h"

#include <cstdint>
#include <limits>

namespace qm {

std::string BattleTimeText(float seconds) {
    // The largest whole second a signed 64-bit counter holds that a float
    // also represents; a float beyond it (an infinite clock) is read as it,
    // never converted, since that conversion is undefined.
    constexpr float kLongest = 9.2e18f;
    std::int64_t total = 0;
    if (seconds >= kLongest) {
        total = static_cast<std::int64_t>(kLongest);
    } else if (seconds > 0.0f) {
        total = static_cast<std::int64_t>(seconds);  // truncation: 59.9 s is still 59
    }
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t rest = total % 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(rest);
}

}  // namespace qm
