#include "platform/navigation/CrowdStagger.h"

#include <DetourCrowd.h>

#include "platform/navigation/CrowdFocus.h"

namespace qm {
namespace {

// Below this the gathered time is the update's own: nothing to scale.
constexpr float kNoScale = 1.0001f;

}  // namespace

void CrowdStagger::Begin(dtCrowd& crowd, const std::vector<int>& live, const CrowdFocus& focus,
                         float seconds) {
    const auto capacity = static_cast<std::size_t>(crowd.getAgentCount());
    if (gathered_.size() != capacity) {
        gathered_.resize(capacity, 0.0f);
        stepped_.resize(capacity, 0.0f);
    }
    resting_.clear();
    scaled_.clear();
    turn_ = (turn_ + 1) % kFarPeriod;
    for (int slot : live) {
        const auto index = static_cast<std::size_t>(slot);
        dtCrowdAgent* agent = crowd.getEditableAgent(slot);
        gathered_[index] += seconds;
        // The crowd leaves an agent that is not walking out of its own
        // steering but keeps it in the neighbour grid: the mark for sitting
        // out. Agents that are not walking for the crowd's own reasons (off
        // the mesh) are left as they are.
        const bool walking = agent->state == DT_CROWDAGENT_STATE_WALKING;
        if (walking && !focus.Full(slot) && slot % kFarPeriod != turn_) {
            agent->state = DT_CROWDAGENT_STATE_OFFMESH;
            resting_.push_back(slot);
            stepped_[index] = 0.0f;
            continue;
        }
        const float scale = gathered_[index] / seconds;
        stepped_[index] = gathered_[index];
        gathered_[index] = 0.0f;
        if (!walking || scale < kNoScale) continue;
        dtCrowdAgentParams& params = agent->params;
        scaled_.push_back({slot, scale, params.maxSpeed, params.maxAcceleration});
        params.maxSpeed *= scale;
        params.maxAcceleration *= scale * scale;
        for (float& v : agent->vel) v *= scale;
    }
}

void CrowdStagger::End(dtCrowd& crowd) {
    for (int slot : resting_) {
        dtCrowdAgent* agent = crowd.getEditableAgent(slot);
        if (agent->state == DT_CROWDAGENT_STATE_OFFMESH) agent->state = DT_CROWDAGENT_STATE_WALKING;
    }
    for (const Scaled& scaled : scaled_) {
        dtCrowdAgent* agent = crowd.getEditableAgent(scaled.slot);
        agent->params.maxSpeed = scaled.maxSpeed;
        agent->params.maxAcceleration = scaled.maxAcceleration;
        const float inverse = 1.0f / scaled.scale;
        for (int i = 0; i < 3; ++i) {
            agent->vel[i] *= inverse;
            agent->nvel[i] *= inverse;
            agent->dvel[i] *= inverse;
        }
        agent->desiredSpeed *= inverse;
    }
    resting_.clear();
    scaled_.clear();
}

bool CrowdStagger::Stepped(int slot) const {
    return slot < 0 || static_cast<std::size_t>(slot) >= stepped_.size() ||
           stepped_[static_cast<std::size_t>(slot)] > 0.0f;
}

float CrowdStagger::StepSeconds(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= stepped_.size()) return 0.0f;
    return stepped_[static_cast<std::size_t>(slot)];
}

void CrowdStagger::Reset(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= gathered_.size()) return;
    gathered_[static_cast<std::size_t>(slot)] = 0.0f;
    stepped_[static_cast<std::size_t>(slot)] = 0.0f;
}

}  // namespace qm
