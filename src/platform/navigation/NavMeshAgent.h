#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace qm {

class NavMesh;

/// Walks its object over the scene's navigation mesh: given a destination it
/// plans a path, follows it at `speed` with `acceleration`, steers around
/// other agents, turns its object toward its motion at `angularSpeed`, and
/// stops within `stoppingDistance` of the destination.
///
/// It joins the scene's crowd while enabled (at the object's position, moved
/// onto the mesh) and leaves it when disabled or destroyed, so bots may come
/// and go at any time. Setting the object's position through its Transform
/// is taken as a Warp. The copy made by Instantiate copies the settings only.
class NavMeshAgent : public Component {
public:
    enum class ObstacleAvoidance { None, Low, Medium, Good, High };

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    /// Plans a path to the point of the mesh nearest `target`. False, logged,
    /// when the agent is not on a mesh (disabled, no mesh built) or the
    /// target is nowhere near the mesh.
    bool SetDestination(Vector3 target);
    /// The point the agent is heading for (on the mesh).
    Vector3 destination() const { return destination_; }
    /// Drops the path; the agent comes to a stop.
    void ResetPath();

    /// A stopped agent halts at once and keeps its path; resuming follows it again.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value);

    /// Units per second.
    float speed() const { return speed_; }
    void SetSpeed(float value);
    /// Units per second squared.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float value);
    /// Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float value) { angularSpeed_ = value < 0.0f ? 0.0f : value; }
    /// The agent stops once its remaining distance is no more than this, units.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float value) { stoppingDistance_ = value < 0.0f ? 0.0f : value; }
    /// Units; other agents keep this far away.
    float radius() const { return radius_; }
    void SetRadius(float value);
    /// Units.
    float height() const { return height_; }
    void SetHeight(float value);
    ObstacleAvoidance obstacleAvoidance() const { return avoidance_; }
    void SetObstacleAvoidance(ObstacleAvoidance value);
    /// Whether the agent turns its object toward its motion (true by default).
    bool updateRotation = true;

    /// Distance left along the path, units; 0 without a path.
    float remainingDistance() const;
    /// Whether the agent has a destination it has not reached yet.
    bool hasPath() const { return hasPath_; }
    /// Whether the path to the destination is still being planned.
    bool pathPending() const;
    /// Units per second.
    Vector3 velocity() const;
    /// Whether the agent stands on a navigation mesh.
    bool isOnNavMesh() const { return slot_ >= 0; }

    /// Puts the agent at the point of the mesh nearest `position` (dropping
    /// its path); false if no mesh is near.
    bool Warp(Vector3 position);

protected:
    void EngineEnabled() override;
    void EngineDisabled() override;

private:
    friend class NavMesh;

    void SettingsChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ObstacleAvoidance avoidance_ = ObstacleAvoidance::Low;
    bool isStopped_ = false;
    bool hasPath_ = false;
    Vector3 destination_;

    NavMesh* mesh_ = nullptr;  // set while the agent is in a crowd, or waiting for its mesh
    int slot_ = -1;            // crowd index while on the mesh
    Vector3 writtenPosition_;  // the Transform as the last crowd update left it
};

}  // namespace qm
