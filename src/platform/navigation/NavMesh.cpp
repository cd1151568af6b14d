/*
 * Turns level triangles into a Detour navigation mesh and walks agents over it with a Detour
 * crowd. Build runs the Recast stages, installs mesh, query and crowd, then passes the waiting
 * agents to Add, which gives each a crowd index or puts it back to wait. The agent keeps that
 * index as slot_ and the slots list maps it back to the agent, so code that moves an agent to
 * another place must change both. UpdateCrowd warps agents whose Transform was changed from
 * outside, lets CrowdFocus and then CrowdStagger prepare the crowd, updates it, and copies
 * positions and headings back to the Transforms.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/CrowdFocus.h"
#include "platform/navigation/CrowdStagger.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace qm {

namespace {

// Build sets this flag on walkable polygons and the query filter asks for it, so a polygon left at
// 0 is not found by point or path searches.
constexpr unsigned short kWalkableFlag = 1;
// Search nodes of the mesh's own query. A path search that runs out of them ends in a partial
// path, which CalculatePath reports as no path.
constexpr int kMaxQueryNodes = 4096;
// How far from the mesh a point may be and still be moved onto it, units.
constexpr float kPlacementExtents[3] = {2.0f, 4.0f, 2.0f};
// An agent this close to its destination has arrived even with a stopping
// distance of 0: the crowd slows agents down as they near the end of a path,
// so they would otherwise creep toward it for ever. Units.
constexpr float kArrivalTolerance = 0.05f;

// Recast and Detour objects come from the libraries' own allocators, so each must go back through
// its matching free function; a plain delete would not match.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using Owned = std::unique_ptr<T, RecastDeleter>;

Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

// True from the request for a target until the crowd has its path. Until then the corners can't be
// relied on to lead to the new target, so RemainingDistance falls back to a straight line.
bool Pending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Must run on each new crowd, as init fills in Detour's defaults. The row order is a contract:
// FullParams picks a row as quality minus 1, and CrowdFocus picks kLightPattern.
void ConfigureAvoidance(dtCrowd& crowd) {
    // The four qualities of NavMeshAgent::ObstacleAvoidance, cheapest first,
    // then the pattern of the agents out of focus.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    // The copy of pattern 0 keeps Detour's default weights; just this bias and the three sampling
    // values below differ.
    params.velBias = 0.5f;
    const unsigned char presets[5][3] = {
        {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {4, 1, 1}};  // divisions, rings, depth
    // The light pattern is the last row, written at index 4; changing the constant without moving
    // the row stops the build here.
    static_assert(CrowdFocus::kLightPattern == 4);
    for (int i = 0; i < 5; ++i) {
        params.adaptiveDivs = presets[i][0];
        params.adaptiveRings = presets[i][1];
        params.adaptiveDepth = presets[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

}  // namespace

// Members are destroyed in reverse order, so the crowd and the query, which hold plain pointers to
// the mesh, go before it. Keep mesh declared first.
struct NavMesh::Impl {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    Owned<dtCrowd> crowd;
    // Equals slots.size() while there is a crowd; Add doubles both together.
    int capacity = 0;
    int polygons = 0;
    dtQueryFilter filter;
    std::vector<Ref<NavMeshAgent>> slots;    // crowd index → agent
    std::vector<Ref<NavMeshAgent>> waiting;  // enabled, but not on a mesh yet
    CrowdFocus focus;
    CrowdStagger stagger;
    std::vector<int> live;  // crowd indices with an agent, gathered at each update
    bool warnedNoSystem = false;

    Impl() {
        filter.setIncludeFlags(kWalkableFlag);
        filter.setExcludeFlags(0);
    }

    // Moves a point onto the mesh, searching a box that reaches 2 units sideways and 4 up and
    // down. Detour also reports success when the box holds no polygon, so the reference is checked
    // too. On false, `nearest` may be unset and must not be read.
    bool Nearest(Vector3 point, dtPolyRef& ref, float* nearest) const {
        ref = 0;
        if (!query) return false;
        const float center[3] = {point.x, point.y, point.z};
        dtStatus status = query->findNearestPoly(center, kPlacementExtents, &filter, &ref, nearest);
        return dtStatusSucceed(status) && ref != 0;
    }

    // Needs the mesh in place and returns null on failure, leaving the current crowd alone. The
    // crowd sizes its neighbour grid by `maxRadius`, so pass the same limit that FullParams holds
    // agent radii to.
    Owned<dtCrowd> MakeCrowd(int maxAgents, float maxRadius) {
        Owned<dtCrowd> made(dtAllocCrowd());
        if (!made || !made->init(maxAgents, maxRadius, mesh.get())) return nullptr;
        ConfigureAvoidance(*made);
        return made;
    }

    // Dropping the target alone would let the agent brake over several updates; clearing the
    // velocities stops it at once. hasPath_ is left alone so that a stopped agent can resume;
    // callers that end the journey clear it themselves.
    void Halt(int slot) {
        crowd->resetMoveTarget(slot);
        dtCrowdAgent* agent = crowd->getEditableAgent(slot);
        for (int i = 0; i < 3; ++i) agent->vel[i] = agent->nvel[i] = agent->dvel[i] = 0.0f;
    }

    // Needs an agent with a place in the crowd. If the target is too far from the mesh it returns
    // false and the agent keeps its old destination.
    bool Request(NavMeshAgent& agent, Vector3 target) {
        dtPolyRef ref;
        float nearest[3];
        if (!Nearest(target, ref, nearest)) return false;
        agent.destination_ = FromDt(nearest);
        agent.hasPath_ = true;
        // A stopped agent just records the destination; SetStopped asks the crowd for the path
        // when it resumes.
        if (!agent.isStopped_) crowd->requestMoveTarget(agent.slot_, ref, nearest);
        return true;
    }

    // Gives up the agent's crowd place, if it has one. mesh_, hasPath_ and the waiting list are
    // left to the caller, since a rebuild, a warp and a removal each need something different
    // there.
    void Detach(NavMeshAgent& agent) {
        if (agent.slot_ >= 0 && crowd) {
            crowd->removeAgent(agent.slot_);
            slots[static_cast<std::size_t>(agent.slot_)].Reset();
        }
        agent.slot_ = -1;
    }
};

NavMesh::NavMesh(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    // Agents still here belong to objects that outlive the scene (DontDestroyOnLoad).
    auto orphan = [](const Ref<NavMeshAgent>& ref) {
        if (NavMeshAgent* agent = ref.Get()) {
            Log::Warning(
                "NavMeshAgent on '" + agent->name() +
                "' lost its navigation mesh with its scene; enable it again in a scene that has one");
            // Left set, mesh_ would point at a destroyed mesh and would also make Add on another
            // mesh return at once.
            agent->slot_ = -1;
            agent->mesh_ = nullptr;
            agent->hasPath_ = false;
        }
    };
    for (const auto& ref : impl_->slots) orphan(ref);
    for (const auto& ref : impl_->waiting) orphan(ref);
}

bool NavMesh::isBuilt() const { return impl_->mesh != nullptr; }

int NavMesh::polygonCount() const { return impl_->polygons; }

int NavMesh::agentCapacity() const { return impl_->capacity; }

// Counts agents with a crowd place; those waiting off the mesh are left out.
int NavMesh::agentCount() const {
    int count = 0;
    for (const auto& ref : impl_->slots) count += ref ? 1 : 0;
    return count;
}

// The old mesh is dropped before the new one is tried, so after a failure there is none, and its
// agents stay in the waiting list until a later Build succeeds.
bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    const NavMeshProgress& progress) {
    auto report = [&](float fraction, std::string_view stage) {
        if (progress) progress(fraction, stage);
    };
    auto fail = [&](std::string_view stage) {
        Log::Error("NavMesh.Build for scene '" + scene_.name() + "': Recast failed while " +
                   std::string(stage) + "; check the level geometry and the build settings");
        return false;
    };

    // Agents of the old mesh wait for the new one.
    for (auto& ref : impl_->slots) {
        if (NavMeshAgent* agent = ref.Get()) {
            impl_->Detach(*agent);
            impl_->waiting.emplace_back(agent);
        }
    }
    impl_->slots.clear();
    // The crowd and the query point into the mesh, so they are released first.
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
    // Kept for later: Add, AgentSettingsChanged and UpdateCrowd read maxAgentRadius from here.
    settings_ = settings;

    if (geometry.empty()) {
        Log::Error("NavMesh.Build for scene '" + scene_.name() + "': the geometry has no triangles");
        return false;
    }
    const float* verts = geometry.vertices().data();
    const int vertexCount = static_cast<int>(geometry.vertices().size() / 3);
    const int* tris = geometry.triangles().data();
    const int triangleCount = geometry.triangleCount();

    // Recast wants sizes in whole cells, rounded here toward more clearance: height and radius up,
    // climb down. With cells 0.3 wide and 0.2 high, a radius of 0.5 becomes 2 cells (0.6), a climb
    // of 0.5 becomes 2 (0.4) and a height of 1.9 becomes 10 (2.0).
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / config.cs);
    config.maxSimplificationError = settings.edgeMaxError;
    // The settings give a region's side in cells, Recast wants its area: 8 becomes 64.
    config.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    config.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    // Detour's own limit for a polygon; dtCreateNavMeshData refuses more.
    config.maxVertsPerPoly = 6;
    // Given in cells and turned into units: 6 with cells of 0.3 gives 1.8. Below 0.9 it becomes 0,
    // which turns the extra height samples off.
    config.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : config.cs * settings.detailSampleDistance;
    config.detailSampleMaxError = config.ch * settings.detailSampleMaxError;
    rcCalcBounds(verts, vertexCount, config.bmin, config.bmax);
    // Recast rounds a surface up to the next cell boundary. A floor exactly on
    // a boundary (height 0 with whole-number geometry) would be rounded a full
    // cell up by float error; lifting the grid by a hair keeps it where it is.
    config.bmin[1] += config.ch * 0.01f;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // False turns off Recast's own logging and timing, so failures are reported through `fail`.
    rcContext context(false);

    report(0.0f, "Rasterizing");
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return fail("creating the height field");
    }
    // Area 0 is not walkable. Triangles too steep for the slope limit keep it but are still
    // rasterized, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, tris, triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertexCount, tris, areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        return fail("rasterizing the triangles");
    }

    report(0.15f, "Filtering");
    // This filter can make spans walkable again while the next two take spans away, so it runs
    // first; after them it could undo their work.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    report(0.25f, "Compacting");
    Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        return fail("compacting the height field");
    }
    solid.reset();

    report(0.35f, "Eroding");
    // Shrinks the surface by the agent radius, so a path that treats the agent as a point keeps
    // its body off the walls. Agents wider than settings.agentRadius get no extra room from it.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
        return fail("eroding the walkable area");

    report(0.45f, "Regions");
    // rcBuildRegions grows its regions from this distance field, so it has to be built first. The
    // border size of 0 below fits a mesh made as a single tile.
    if (!rcBuildDistanceField(&context, *compact)) return fail("building the distance field");
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return fail("building the regions");
    }

    report(0.6f, "Contours");
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return fail("tracing the contours");
    }

    report(0.7f, "Polygons");
    Owned<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) {
        return fail("building the polygons");
    }

    report(0.8f, "Detail");
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return fail("building the detail mesh");
    }
    // The detail stage still read surface heights from the compact field, so it can't be freed
    // sooner.
    compact.reset();
    contours.reset();
    if (polys->npolys == 0) return fail("finding any walkable surface (no polygons came out)");
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    report(0.9f, "Detour");
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("creating the Detour data");

    Owned<dtNavMesh> mesh(dtAllocNavMesh());
    // On success the flag hands `data` to the mesh, which frees it with its tile. If loading fails
    // it still belongs to this function and is freed below.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("loading the Detour mesh");
    }
    Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)))
        return fail("starting the queries");
    // Installed once both work, so a failure above leaves no half-built state. Moving the owner
    // keeps the mesh at its address, so the query's pointer to it stays good.
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->polygons = polys->npolys;

    // At least 1, because Add grows a full crowd by doubling and 0 would stay 0.
    impl_->capacity = std::max(settings.maxAgents, 1);
    impl_->crowd = impl_->MakeCrowd(impl_->capacity, settings.maxAgentRadius);
    if (!impl_->crowd) {
        impl_->mesh.reset();
        impl_->query.reset();
        return fail("starting the crowd");
    }
    impl_->slots.assign(static_cast<std::size_t>(impl_->capacity), Ref<NavMeshAgent>());
    report(1.0f, "Done");

    std::vector<Ref<NavMeshAgent>> waiting;
    // Add may put an agent back into impl_->waiting, so the loop walks a list of its own.
    waiting.swap(impl_->waiting);
    for (const auto& ref : waiting) {
        if (NavMeshAgent* agent = ref.Get()) {
            // Add ignores an agent that already has a mesh. It also clears hasPath_, so
            // destinations don't survive a rebuild.
            agent->mesh_ = nullptr;
            Add(*agent);
        }
    }
    return true;
}

// The search box of Nearest limits this as well: with a `maxDistance` of 10, a point 6 units above
// a flat floor still finds nothing.
std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    dtPolyRef ref;
    float nearest[3];
    if (!impl_->Nearest(point, ref, nearest)) return std::nullopt;
    Vector3 found = FromDt(nearest);
    if (Vector3::Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

// `corners` is emptied first and stays empty on false. On success it holds both ends, moved onto
// the mesh, so a clear straight run gives two points.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    dtPolyRef startRef;
    dtPolyRef endRef;
    float start[3];
    float end[3];
    if (!impl_->Nearest(from, startRef, start) || !impl_->Nearest(to, endRef, end)) return false;
    // A route through more polygons is cut off at this many, fails the end check below and counts
    // as no path.
    constexpr int kMaxPolys = 256;
    dtPolyRef path[kMaxPolys];
    int pathCount = 0;
    dtStatus status =
        impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, path, &pathCount, kMaxPolys);
    // A partial path ends short of the target: there is no way there.
    if (dtStatusFailed(status) || pathCount == 0 || path[pathCount - 1] != endRef) return false;
    float straight[kMaxPolys * 3];
    int straightCount = 0;
    status = impl_->query->findStraightPath(start, end, path, pathCount, straight, nullptr, nullptr,
                                            &straightCount, kMaxPolys);
    if (dtStatusFailed(status)) return false;
    for (int i = 0; i < straightCount; ++i) corners.push_back(FromDt(&straight[i * 3]));
    return true;
}

// Sets mesh_ even if the agent ends up waiting, so a second Add does nothing and Remove still
// finds it.
void NavMesh::Add(NavMeshAgent& agent) {
    if (agent.mesh_) return;
    agent.mesh_ = this;
    // The flag is set whatever the check finds, so it is made once per NavMesh, at the first
    // agent.
    if (!impl_->warnedNoSystem) {
        impl_->warnedNoSystem = true;
        Engine* engine = Engine::Current();
        if (engine && !engine->GetSystem<NavigationSystem>()) {
            Log::Warning("NavMeshAgent on '" + agent.name() +
                         "' will not move until the engine has a NavigationSystem "
                         "(engine.AddSystem<NavigationSystem>())");
        }
    }
    dtPolyRef ref;
    float nearest[3];
    // Without a crowd the agent waits quietly for Build. With one but no mesh nearby it waits with
    // a warning until WarpAgent or the next Build; UpdateCrowd does not retry it.
    if (!impl_->crowd || !impl_->Nearest(agent.transform().position(), ref, nearest)) {
        if (impl_->crowd) {
            Vector3 p = agent.transform().position();
            Log::Warning("NavMeshAgent on '" + agent.name() + "': no navigation mesh near (" +
                         std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                         "); it waits off the mesh until warped onto it");
        }
        impl_->waiting.emplace_back(&agent);
        return;
    }
    dtCrowdAgentParams params = CrowdFocus::FullParams(agent, settings_.maxAgentRadius);
    int slot = impl_->crowd->addAgent(nearest, &params);
    if (slot < 0) {
        // Full: a crowd twice the size takes every agent over, where it stands.
        int grown = impl_->capacity * 2;
        // Built beside the old crowd, so if this fails the agents already walking are untouched.
        Owned<dtCrowd> bigger = impl_->MakeCrowd(grown, settings_.maxAgentRadius);
        if (!bigger) {
            Log::Error("NavMesh: the crowd of " + std::to_string(impl_->capacity) +
                       " agents is full and can't grow; '" + agent.name() + "' stays off the mesh");
            impl_->waiting.emplace_back(&agent);
            return;
        }
        std::vector<Ref<NavMeshAgent>> moved(static_cast<std::size_t>(grown));
        for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
            NavMeshAgent* member = impl_->slots[i].Get();
            if (!member) continue;
            // Position and settings carry over, velocity and path do not. Add must not run between
            // CrowdStagger's Begin and End, or scaled speeds would be copied for good.
            const dtCrowdAgent* old = impl_->crowd->getAgent(static_cast<int>(i));
            int index = bigger->addAgent(old->npos, &old->params);
            // The new crowd hands out its first free place, so indices can shift: if the object in
            // place 1 of 0 to 3 is gone, agents 2 and 3 become 1 and 2.
            member->slot_ = index;
            impl_->stagger.Reset(index);
            moved[static_cast<std::size_t>(index)] = impl_->slots[i];
        }
        impl_->crowd = std::move(bigger);
        impl_->slots = std::move(moved);
        impl_->capacity = grown;
        for (const auto& carried : impl_->slots) {
            NavMeshAgent* member = carried.Get();
            // Paths are asked for after the swap because Request works on impl_->crowd.
            if (member && member->hasPath_) impl_->Request(*member, member->destination_);
        }
        slot = impl_->crowd->addAgent(nearest, &params);
    }
    impl_->slots[static_cast<std::size_t>(slot)] = Ref<NavMeshAgent>(&agent);
    // Otherwise time gathered by the place's former agent would speed up this one's first step.
    impl_->stagger.Reset(slot);
    agent.slot_ = slot;
    agent.hasPath_ = false;
    agent.destination_ = FromDt(nearest);
    agent.transform().SetPosition(FromDt(nearest));
    // Read back from the Transform, so that rounding in SetPosition can't pass for an outside move
    // and cause a warp at the next update.
    agent.writtenPosition_ = agent.transform().position();
}

void NavMesh::Remove(NavMeshAgent& agent) {
    if (agent.mesh_ != this) return;
    impl_->Detach(agent);
    std::erase_if(impl_->waiting, [&](const Ref<NavMeshAgent>& ref) { return ref.id() == agent.handle(); });
    agent.mesh_ = nullptr;
    agent.hasPath_ = false;
}

// Speed, acceleration, height and radius reach the crowd here, since CrowdFocus::Apply doesn't
// write them. The full steering settings written along with them last until the next Apply, which
// cuts them down again for agents out of focus.
void NavMesh::AgentSettingsChanged(NavMeshAgent& agent) {
    if (agent.slot_ < 0) return;
    dtCrowdAgentParams params = CrowdFocus::FullParams(agent, settings_.maxAgentRadius);
    impl_->crowd->updateAgentParameters(agent.slot_, &params);
}

bool NavMesh::RequestDestination(NavMeshAgent& agent, Vector3 target) {
    if (agent.slot_ < 0) {
        Log::Warning("NavMeshAgent.SetDestination on '" + agent.name() +
                     "': the agent is not on a navigation mesh (disabled, or no mesh near it)");
        return false;
    }
    if (!impl_->Request(agent, target)) {
        Log::Warning("NavMeshAgent.SetDestination on '" + agent.name() + "': (" + std::to_string(target.x) +
                     ", " + std::to_string(target.y) + ", " + std::to_string(target.z) +
                     ") is too far from the mesh");
        return false;
    }
    return true;
}

void NavMesh::ClearDestination(NavMeshAgent& agent) {
    agent.hasPath_ = false;
    if (agent.slot_ < 0) return;
    impl_->Halt(agent.slot_);
    // With the destination where it stands, RemainingDistance comes out at about 0.
    agent.destination_ = agent.transform().position();
}

void NavMesh::SetStopped(NavMeshAgent& agent, bool stopped) {
    if (agent.slot_ < 0) return;
    if (stopped) {
        impl_->Halt(agent.slot_);
    } else if (agent.hasPath_) {
        // Halt dropped the crowd's target, so the path is requested anew. Request checks
        // isStopped_, so the caller must clear it before this call.
        impl_->Request(agent, agent.destination_);
    }
}

// Leaves the crowd and joins it again at the new point, which also brings in a waiting agent. The
// mesh is checked first, so a failed warp changes nothing. A successful one ends the current path
// and may change the agent's index.
bool NavMesh::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    if (!impl_->crowd) return false;
    dtPolyRef ref;
    float nearest[3];
    if (!impl_->Nearest(position, ref, nearest)) return false;
    impl_->Detach(agent);
    std::erase_if(impl_->waiting, [&](const Ref<NavMeshAgent>& r) { return r.id() == agent.handle(); });
    agent.transform().SetPosition(FromDt(nearest));
    agent.mesh_ = nullptr;
    Add(agent);
    return agent.slot_ >= 0;
}

float NavMesh::RemainingDistance(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0) return 0.0f;
    const dtCrowdAgent* crowdAgent = impl_->crowd->getAgent(agent.slot_);
    Vector3 at = FromDt(crowdAgent->npos);
    if (!agent.hasPath_ || Pending(*crowdAgent) || crowdAgent->ncorners == 0) {
        // The destination outlasts the path: an agent that arrived 0.04 short of it still gets
        // 0.04 here.
        return agent.hasPath_ || agent.destination_ != at ? Vector3::Distance(at, agent.destination_) : 0.0f;
    }
    // Adds up the legs from corner to corner: 3 to the first, 4 to the second and, if that is not
    // the path's end, 5 straight to the destination give 12.
    float distance = 0.0f;
    for (int i = 0; i < crowdAgent->ncorners; ++i) {
        Vector3 corner = FromDt(&crowdAgent->cornerVerts[i * 3]);
        distance += Vector3::Distance(at, corner);
        at = corner;
    }
    // Corners only look a few turns ahead: the rest is at least the straight line.
    if (!(crowdAgent->cornerFlags[crowdAgent->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        distance += Vector3::Distance(at, agent.destination_);
    }
    return distance;
}

Vector3 NavMesh::AgentVelocity(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0) return Vector3::zero();
    // Between updates this is the agent's real velocity, as CrowdStagger::End has taken the
    // scaling out.
    return FromDt(impl_->crowd->getAgent(agent.slot_)->vel);
}

bool NavMesh::PathPending(const NavMeshAgent& agent) const {
    return agent.slot_ >= 0 && Pending(*impl_->crowd->getAgent(agent.slot_));
}

void NavMesh::SetFocus(Vector3 point) { impl_->focus.Set(point); }

void NavMesh::ClearFocus() { impl_->focus.Clear(); }

// Tells how the last update steered the agent. One that is waiting has slot_ -1, for which Full
// returns false.
bool NavMesh::SteersFully(const NavMeshAgent& agent) const {
    return agent.mesh_ == this && impl_->focus.Full(agent.slot_);
}

void NavMesh::UpdateCrowd(float seconds) {
    // Written this way round it turns away NaN too; CrowdStagger::Begin divides by `seconds`.
    if (!impl_->crowd || !(seconds > 0.0f)) return;
    // Objects placed through their Transform since the last update are warped there.
    std::vector<Ref<NavMeshAgent>> moved;
    std::vector<int>& live = impl_->live;
    auto collect = [&](bool noteMoved) {
        live.clear();
        for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
            NavMeshAgent* agent = impl_->slots[i].Get();
            if (!agent) {
                // No agent but a non-zero id means the place was taken and its object is gone; an
                // empty place has index 0.
                if (impl_->slots[i].id().index != 0) {
                    // Gone without leaving (should not happen: agents leave in OnDisable).
                    impl_->crowd->removeAgent(static_cast<int>(i));
                    impl_->slots[i].Reset();
                }
                continue;
            }
            live.push_back(static_cast<int>(i));
            if (noteMoved && agent->transform().position() != agent->writtenPosition_)
                moved.emplace_back(agent);
        }
    };
    collect(true);
    if (!moved.empty()) {
        // Warps wait until the scan is over because they change the slots, and may even grow them.
        // An object put where no mesh is near keeps its crowd place and is set back there when it
        // next steps.
        for (const auto& ref : moved) WarpAgent(*ref, ref->transform().position());
        collect(false);  // a warp may give an agent another place
    }

    // The order matters: Apply picks who steers fully, Begin reads that to choose who sits out,
    // and End must undo the marks and scales before states and velocities are read below.
    impl_->focus.Apply(*impl_->crowd, impl_->slots, live, settings_.maxAgentRadius);
    impl_->stagger.Begin(*impl_->crowd, live, impl_->focus, seconds);
    impl_->crowd->update(seconds, nullptr);
    impl_->stagger.End(*impl_->crowd);

    for (int slot : live) {
        NavMeshAgent* agent = impl_->slots[static_cast<std::size_t>(slot)].Get();
        // One that sat this update out stands where it was written last.
        if (!agent || !impl_->stagger.Stepped(slot)) continue;
        const dtCrowdAgent* crowdAgent = impl_->crowd->getAgent(slot);
        Transform& transform = agent->transform();
        transform.SetPosition(FromDt(crowdAgent->npos));
        agent->writtenPosition_ = transform.position();

        Vector3 heading{crowdAgent->vel[0], 0.0f, crowdAgent->vel[2]};
        // The limit is a squared speed: under 0.01 units per second there is no clear direction to
        // face. Height is left out so agents stay upright on slopes.
        if (agent->updateRotation && heading.SqrMagnitude() > 1e-4f) {
            Quaternion facing = Quaternion::LookRotation(heading);
            // Uses the time the agent's step covered, not `seconds`: with updates of 0.02, one
            // stepping every third turns for 0.06, so an angularSpeed of 120 allows 7.2 instead of
            // 2.4.
            transform.SetRotation(Quaternion::RotateTowards(
                transform.rotation(), facing, agent->angularSpeed() * impl_->stagger.StepSeconds(slot)));
        }

        if (!agent->hasPath_ || agent->isStopped_) continue;
        // No path was found: the agent gives up its path but keeps destination_.
        if (crowdAgent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            agent->hasPath_ = false;
            continue;
        }
        if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID || crowdAgent->ncorners == 0) continue;
        // Before the final leg RemainingDistance includes a straight line that may cross walls, so
        // an agent just behind a wall from its goal would seem to have arrived.
        bool finalLeg = (crowdAgent->cornerFlags[crowdAgent->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        if (!finalLeg) continue;
        // A stopping distance of 0 ends the walk within 0.05, one of 1.5 at 1.5.
        if (RemainingDistance(*agent) <= std::max(agent->stoppingDistance(), kArrivalTolerance)) {
            impl_->Halt(slot);
            agent->hasPath_ = false;
        }
    }
}

}  // namespace qm
