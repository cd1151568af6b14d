#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace qm {

/// Names the bots: a random handle from the scene's list.
class NicknameGenerator : public Component {
public:
    /// The handles to draw from.
    std::vector<std::string> nicknameMass;

    /// One entry of `nicknameMass`, drawn uniformly; an empty string (logged)
    /// when the list is empty.
    std::string ReturnRandomNickname() const {
        if (nicknameMass.empty()) {
            Log::Error("NicknameGenerator: the list of nicknames is empty; the bot goes unnamed");
            return {};
        }
        return nicknameMass[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(nicknameMass.size())))];
    }
};

}  // namespace qm
