#include "platform/navigation/CrowdFocus.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace qm {
namespace {

// How far agents out of focus look for neighbours, in radii: far enough for
// the ones they touch (a neighbour half as big again included) and the ones
// about to, not for those a few steps off, which only avoidance needs. At
// 2.5 two meeting at a pillar's corner saw each other too late and stuck.
constexpr float kLightQueryRadii = 3.0f;
// How far agents in focus look, in radii: in a packed arena a wider range
// costs more than it steers.
constexpr float kFullQueryRadii = 4.0f;

}  // namespace

dtCrowdAgentParams CrowdFocus::FullParams(const NavMeshAgent& agent, float maxRadius) {
    dtCrowdAgentParams params{};
    params.radius = std::min(agent.radius(), maxRadius);
    params.height = agent.height();
    params.maxAcceleration = agent.acceleration();
    params.maxSpeed = agent.speed();
    params.collisionQueryRange = params.radius * kFullQueryRadii;
    params.pathOptimizationRange = params.radius * 30.0f;
    // No separation force: it keeps neighbours drifting apart around
    // their goals, so agents that should stand side by side never arrive.
    // Avoidance and the crowd's overlap resolution keep them apart.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.obstacleAvoidance() != NavMeshAgent::ObstacleAvoidance::None) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        params.obstacleAvoidanceType =
            static_cast<unsigned char>(static_cast<int>(agent.obstacleAvoidance()) - 1);
    }
    return params;
}

bool CrowdFocus::Full(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < full_.size() &&
           full_[static_cast<std::size_t>(slot)];
}

void CrowdFocus::Apply(dtCrowd& crowd, const std::vector<Ref<NavMeshAgent>>& slots,
                       const std::vector<int>& live, float maxRadius) {
    full_.assign(slots.size(), 0);
    candidates_.clear();
    for (int slot : live) {
        const Vector3 at = slots[static_cast<std::size_t>(slot)]->transform().position();
        const float distanceSquared = focus_ ? (at - *focus_).SqrMagnitude() : 0.0f;
        candidates_.push_back({distanceSquared, slot});
    }
    if (candidates_.size() > static_cast<std::size_t>(kFullAgents)) {
        // Ties (every agent without a focus) go to the one that joined first.
        auto nearer = [](const Candidate& a, const Candidate& b) {
            return a.distanceSquared < b.distanceSquared ||
                   (a.distanceSquared == b.distanceSquared && a.slot < b.slot);
        };
        std::nth_element(candidates_.begin(), candidates_.begin() + kFullAgents, candidates_.end(), nearer);
    }
    for (std::size_t rank = 0; rank < candidates_.size(); ++rank) {
        const int slot = candidates_[rank].slot;
        const bool full = rank < static_cast<std::size_t>(kFullAgents);
        full_[static_cast<std::size_t>(slot)] = full ? 1 : 0;
        dtCrowdAgentParams& params = crowd.getEditableAgent(slot)->params;
        const dtCrowdAgentParams own = FullParams(*slots[static_cast<std::size_t>(slot)], maxRadius);
        params.updateFlags = own.updateFlags;
        params.obstacleAvoidanceType = own.obstacleAvoidanceType;
        params.collisionQueryRange = own.collisionQueryRange;
        if (full) continue;
        params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
        if (params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) params.obstacleAvoidanceType = kLightPattern;
        params.collisionQueryRange = params.radius * kLightQueryRadii;
    }
}

}  // namespace qm
