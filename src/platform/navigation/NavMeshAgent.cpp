/*
 * Keeps an agent's settings and forwards its movement requests to the NavMesh it belongs to, with
 * mesh_ as the switch. While mesh_ is null, setters only store their value, queries answer zero or
 * false, and SetDestination and Warp log a warning and fail. Enabling hands the agent to its
 * scene's NavMesh; disabling or destroying it takes it out again. Setters store the new value
 * before telling the mesh, which is passed the agent itself rather than the value.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"

namespace qm {

// The copy has no place in a crowd and no path yet: it joins when enabled.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      updateRotation(other.updateRotation),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      stoppingDistance_(other.stoppingDistance_),
      radius_(other.radius_),
      height_(other.height_),
      avoidance_(other.avoidance_),
      isStopped_(other.isStopped_) {}

NavMeshAgent::~NavMeshAgent() {
    // The mesh was given a reference to this agent, so it must let go before the memory does.
    if (mesh_) mesh_->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!mesh_) {
        Log::Warning("NavMeshAgent.SetDestination on '" + name() +
                     "': the agent is disabled or its scene has no navigation mesh");
        return false;
    }
    return mesh_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (mesh_) {
        mesh_->ClearDestination(*this);
    } else {
        // With no mesh to ask, the flag is dropped here so that hasPath() turns false.
        hasPath_ = false;
    }
}

void NavMeshAgent::SetIsStopped(bool value) {
    if (isStopped_ == value) return;
    isStopped_ = value;
    if (mesh_) mesh_->SetStopped(*this, value);
}

void NavMeshAgent::SetSpeed(float value) {
    speed_ = std::max(value, 0.0f);
    SettingsChanged();
}

void NavMeshAgent::SetAcceleration(float value) {
    acceleration_ = std::max(value, 0.0f);
    SettingsChanged();
}

void NavMeshAgent::SetRadius(float value) {
    radius_ = std::max(value, 0.0f);
    SettingsChanged();
}

void NavMeshAgent::SetHeight(float value) {
    // The floor is 0.01, not 0 as for speed, acceleration and radius: SetHeight(-1) stores 0.01.
    height_ = std::max(value, 0.01f);
    SettingsChanged();
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidance value) {
    avoidance_ = value;
    SettingsChanged();
}

float NavMeshAgent::remainingDistance() const { return mesh_ ? mesh_->RemainingDistance(*this) : 0.0f; }

bool NavMeshAgent::pathPending() const { return mesh_ && mesh_->PathPending(*this); }

Vector3 NavMeshAgent::velocity() const { return mesh_ ? mesh_->AgentVelocity(*this) : Vector3::zero(); }

bool NavMeshAgent::Warp(Vector3 position) {
    if (!mesh_) {
        Log::Warning("NavMeshAgent.Warp on '" + name() +
                     "': the agent is disabled or its scene has no navigation mesh");
        return false;
    }
    // Cleared before the call, so a warp that fails has still dropped the path.
    hasPath_ = false;
    return mesh_->WarpAgent(*this, position);
}

void NavMeshAgent::EngineEnabled() {
    if (Scene* scene = gameObject().scene()) scene->Service<NavMesh>().Add(*this);
}

void NavMeshAgent::EngineDisabled() {
    if (mesh_) mesh_->Remove(*this);
}

void NavMeshAgent::SettingsChanged() {
    if (mesh_) mesh_->AgentSettingsChanged(*this);
}

}  // namespace qm
