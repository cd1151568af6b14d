#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace qm {

class Scene;
class NavMeshAgent;

/// How the navigation mesh is built and how many agents it carries.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;        // horizontal voxel size, units
    float cellHeight = 0.1f;      // vertical voxel size, units
    float agentHeight = 2.0f;     // clearance an agent needs, units
    float agentRadius = 0.5f;     // walls are kept this far from the mesh's edge, units
    float agentMaxClimb = 0.4f;   // tallest ledge walked up, units
    float agentMaxSlope = 45.0f;  // steepest walkable slope, degrees
    float regionMinSize = 8.0f;   // smaller islands are dropped, cells (per side)
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;        // units
    float edgeMaxError = 1.3f;          // cells
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cell heights
    int maxAgents = 1024;               // crowd capacity; the crowd doubles it when full
    // Larger agent radii are clamped to this, units; it also sizes the cells
    // of the crowd's neighbour grid, so a tight value keeps crowded updates cheap.
    float maxAgentRadius = 1.0f;
};

/// Reports a build's progress: `fraction` in [0, 1] and the stage's name.
using NavMeshProgress = std::function<void(float fraction, std::string_view stage)>;

/// One scene's navigation: the mesh built with Recast from the level's
/// geometry, queries through Detour, and the DetourCrowd that moves the
/// scene's NavMeshAgents. Obtained as `scene.Service<NavMesh>()`; stepped by
/// NavigationSystem once per frame.
class NavMesh {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds (or rebuilds) the mesh; agents already enabled are placed on
    /// the new mesh. Failures are logged with the stage that failed and leave
    /// no mesh.
    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
               const NavMeshProgress& progress = {});
    bool isBuilt() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const;

    /// The nearest point of the mesh within `maxDistance` (units) of `point`.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    /// The corners of the shortest path from `from` to `to` (both first moved
    /// onto the mesh); false if either is off the mesh or no path joins them.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    /// Moves every agent by `seconds` and writes their poses to their Transforms.
    void UpdateCrowd(float seconds);
    /// Where the player looks (world units; the player's fighter or the
    /// camera): the CrowdFocus::kFullAgents agents nearest it steer with
    /// their full settings and the rest of a bigger crowd more cheaply (see
    /// CrowdFocus). Without a focus, those in the crowd's first places do.
    void SetFocus(Vector3 point);
    void ClearFocus();
    /// Whether `agent` steered with its full settings in the last update.
    bool SteersFully(const NavMeshAgent& agent) const;
    int agentCount() const;
    int agentCapacity() const;

    // ---- used by NavMeshAgent ----
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void AgentSettingsChanged(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, Vector3 target);
    void ClearDestination(NavMeshAgent& agent);
    void SetStopped(NavMeshAgent& agent, bool stopped);
    bool WarpAgent(NavMeshAgent& agent, Vector3 position);
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 AgentVelocity(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;

    struct Impl;

private:
    Scene& scene_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
