#pragma once

#include <string>
#include <vector>

#include "Score.h"

namespace qm::tools {

/// One of the game's pieces of music.
struct Theme {
    std::string name;  ///< the score is <name>.mid; the game's clip Audio/music_<name>
    Score score;
};

/// "Over the Marsh", the menu's theme: D minor, 84 beats a minute, 16 bars
/// (45.7 s) — harp, slow strings and cello under a flute, then an oboe.
Score MenuTheme();

/// "Reed Arena", the battle's theme: E minor, 144 beats a minute, 16 bars
/// (26.7 s) — drums, timpani, driving strings and bass, brass stabs, a horn
/// then a trumpet, a choir in the second half.
Score BattleTheme();

/// Both, in the order they are written: menu, battle.
std::vector<Theme> Themes();

}  // namespace qm::tools
