#pragma once

#include <vector>

class dtCrowd;

namespace qm {

class CrowdFocus;

/// Steps the agents out of focus every kFarPeriod-th crowd update instead of
/// every one, a third of them each update, each with the time gathered since
/// its last step. Those that sit an update out stay in the crowd's neighbour
/// grid where they stand, moving as they last moved, so the ones that step
/// still avoid and push off them; they only skip their own work: walls,
/// neighbours, corners, steering, avoidance and moves. An agent that steps
/// after sitting out covers the time it missed in one go: for that update its
/// speed and acceleration are scaled by the time gathered over the update's,
/// which moves it exactly as far as that time at its own speed would
/// (avoidance sees it a little faster than it is, so it steers with more
/// care, not less). Agents in focus step every update.
///
/// Part of NavMesh; wraps every crowd update.
class CrowdStagger {
public:
    /// How many updates an agent out of focus waits between its steps.
    static constexpr int kFarPeriod = 3;

    /// Gathers `seconds` for every agent in `live` (crowd indices), marks
    /// those that sit this update out and scales those that step after
    /// sitting out. Call after CrowdFocus::Apply, right before the update.
    void Begin(dtCrowd& crowd, const std::vector<int>& live, const CrowdFocus& focus, float seconds);
    /// Undoes Begin's marks and scales once the crowd has updated.
    void End(dtCrowd& crowd);
    /// Whether the agent in crowd index `slot` stepped in the last update.
    bool Stepped(int slot) const;
    /// The time the agent in crowd index `slot` covered in its last step, seconds.
    float StepSeconds(int slot) const;
    /// Forgets the time gathered by an agent whose place is given up or
    /// taken by a new agent: it starts afresh.
    void Reset(int slot);

private:
    struct Scaled {
        int slot;
        float scale;  // time gathered over the update's time
        float maxSpeed;
        float maxAcceleration;
    };
    int turn_ = 0;                 // counts updates; picks whose step it is
    std::vector<float> gathered_;  // by crowd index, seconds since the agent's last step
    std::vector<float> stepped_;   // by crowd index, seconds covered in the last update (0 = sat out)
    std::vector<int> resting_;     // sitting this update out
    std::vector<Scaled> scaled_;   // stepping after sitting out
};

}  // namespace qm
