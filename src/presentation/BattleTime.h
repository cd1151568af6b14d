#pragma once

#include <string>

namespace qm {

/// How the end-of-battle window writes a battle's length: whole hours, then
/// minutes (0–59) and whole seconds (0–59), as "{0}:{1}:{2}" without zero
/// padding, so 75.4 s reads "0:1:15" and 3725 s "1:2:5". `seconds` is the
/// elapsed battle time; a negative or NaN time reads "0:0:0", and one beyond
/// what a counter can hold reads as that much (about 2.5 × 10^15 hours).
std::string BattleTimeText(float seconds);

}  // namespace qm
