#pragma once

#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace qm {

class NavMeshAgent;

/// Spends a crowd's costly steering where the player looks. The
/// kFullAgents agents nearest the focus (the player or the camera, set by
/// the game) steer with their own settings: obstacle avoidance at their
/// quality, paths straightened by line of sight, neighbours looked for four
/// radii around. The others, out of sight in a big battle, still follow
/// their paths around the level and steer around each other, but with the
/// cheapest avoidance pattern, an eye only for the neighbours they are about
/// to touch, no line-of-sight shortcuts, and a step only every third update
/// (CrowdStagger). (Without any avoidance, two of
/// them walking at each other meet and stay stuck: the crowd's overlap
/// resolution only pushes them back along the line between them.) A crowd
/// no bigger than kFullAgents steers fully throughout, so a battle of a few
/// dozen bots is never touched by this.
///
/// Part of NavMesh; applied before every crowd update.
class CrowdFocus {
public:
    /// Agents that steer with their full settings.
    static constexpr int kFullAgents = 64;
    /// The crowd's avoidance pattern for the agents out of focus (NavMesh
    /// sets it up beside the four qualities): the fewest samples that still
    /// steer two agents walking at each other past each other.
    static constexpr int kLightPattern = 4;

    /// Where the player looks (world units). Without one the agents in the
    /// crowd's first places steer fully: those that joined first, a place
    /// given up by one that left going to the next to join.
    void Set(Vector3 point) { focus_ = point; }
    void Clear() { focus_.reset(); }
    std::optional<Vector3> point() const { return focus_; }

    /// The agent's own crowd settings, its radius held to `maxRadius` (units).
    static dtCrowdAgentParams FullParams(const NavMeshAgent& agent, float maxRadius);

    /// Picks this update's fully steering agents and writes the steering
    /// settings of every agent. `slots` maps crowd indices to agents; `live`
    /// lists the indices that hold one, so the work follows the agents, not
    /// the crowd's capacity.
    void Apply(dtCrowd& crowd, const std::vector<Ref<NavMeshAgent>>& slots, const std::vector<int>& live,
               float maxRadius);
    /// Whether the agent in crowd index `slot` steered fully in the last update.
    bool Full(int slot) const;

private:
    std::optional<Vector3> focus_;
    std::vector<char> full_;  // by crowd index
    struct Candidate {
        float distanceSquared;
        int slot;
    };
    std::vector<Candidate> candidates_;  // kept to spare an allocation per update
};

}  // namespace qm
