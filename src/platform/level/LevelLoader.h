#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/level/LevelDefinition.h"
#include "platform/navigation/NavMesh.h"

namespace qm {

class Scene;

/// What LoadLevel made.
struct LoadedLevel {
    Ref<GameObject> root;                     // the level's root object, named after the level
    std::vector<Ref<Transform>> spawnPoints;  // in the file's order, children of root's "SpawnPoints"
    bool navMeshBuilt = false;
};

/// Turns level files into scene objects, for scene builders.
class LevelLoader {
public:
    /// Reads `resourcePath` (e.g. "Levels/Arena") and builds it into `scene`:
    /// a root object holding one child per solid (with a BoxCollider on the
    /// solid's layer unless it does not collide, and a LevelPrimitive to draw
    /// it), a "Props" object whose children each hold a LevelProp, and a "SpawnPoints"
    /// object whose children, tagged "SpawnPoint", are the spawn points; then
    /// builds the scene's navigation mesh from the walkable solids, reporting
    /// progress. Nothing, logged, if the file is missing or malformed; a mesh
    /// that fails to build is logged and the level stays loaded without it.
    static std::optional<LoadedLevel> Load(Scene& scene, std::string_view resourcePath,
                                           const NavMeshProgress& progress = {});
    /// The same from a definition already read.
    static LoadedLevel Build(Scene& scene, const LevelDefinition& level,
                             const NavMeshProgress& progress = {});

    /// The navigation geometry of the level's walkable solids.
    static NavMeshGeometry Geometry(const LevelDefinition& level);

    static constexpr const char* kSpawnPointTag = "SpawnPoint";
};

}  // namespace qm
