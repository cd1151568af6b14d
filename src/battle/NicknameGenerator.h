#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace qm {

/// Names the bots: a random handle from a list that reads like the names
/// players give themselves. The scene may replace the list.
class NicknameGenerator : public Component {
public:
    /// The handles to draw from; the default is the game's own list of 276.
    std::vector<std::string> nicknameMass = DefaultNicknames();

    /// One entry of `nicknameMass`, drawn uniformly; an empty string (logged)
    /// when the scene left the list empty, so a bot is never named from
    /// outside the list.
    std::string ReturnRandomNickname() const;

    /// The game's own handles: Latin ones, some with digits or punctuation,
    /// fifteen Cyrillic ones and one that mixes both scripts.
    static const std::vector<std::string>& DefaultNicknames();
};

}  // namespace qm
