#pragma once

#include <string>

namespace qm {

/// What the overlay needs of a kill-feed line: the two names, handed over in
/// the frame the line is cloned. The line's own component implements it.
class KillFeedEntry {
public:
    virtual ~KillFeedEntry() = default;

    /// The last attacker's name and the victim's.
    virtual void StartLoadInfo(std::string _killerName, std::string _deadName) = 0;
};

}  // namespace qm
