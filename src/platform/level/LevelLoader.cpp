/*
 * Turns a level's text into live scene objects: the text is read and parsed, a root object is
 * filled with solids, props and spawn markers, and the navigation mesh comes last. Load is just
 * the reading front end of Build, so a definition obtained elsewhere goes down the same path. The
 * mesh geometry is computed from the definition, not from the created colliders, so Geometry needs
 * no scene.
 */
#include "platform/level/LevelLoader.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"

namespace qm {

std::optional<LoadedLevel> LevelLoader::Load(Scene& scene, std::string_view resourcePath,
                                             const NavMeshProgress& progress) {
    // Reading and parsing both finish before the scene is touched, so a failure in either leaves
    // no half-built root behind.
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) return std::nullopt;
    std::optional<LevelDefinition> level = LevelDefinition::Parse(*text, resourcePath);
    if (!level) return std::nullopt;
    return Build(scene, *level, progress);
}

LoadedLevel LevelLoader::Build(Scene& scene, const LevelDefinition& level, const NavMeshProgress& progress) {
    LoadedLevel loaded;
    GameObject* root = scene.CreateGameObject(level.name);
    loaded.root = root;
    for (const LevelDefinition::Solid& solid : level.objects) {
        GameObject* object = root->CreateChild(solid.name);
        object->SetLayer(solid.layer);
        Quaternion rotation = Quaternion::Euler(solid.rotation);
        object->transform().SetLocalPosition(solid.position);
        object->transform().SetLocalRotation(rotation);
        // A solid that does not collide is still drawn. The size goes to the components, not to
        // the transform's scale.
        if (solid.collides) object->AddComponent<BoxCollider>(solid.size);
        auto* look = object->AddComponent<LevelPrimitive>(solid.primitive, solid.size, solid.color);
        look->texture = solid.texture;
        look->textureTile = solid.textureTile;
        look->castsShadow = solid.castsShadow;
    }
    // A level without props gets no "Props" object, while "SpawnPoints" is created even when it
    // stays empty.
    if (!level.props.empty()) {
        GameObject* props = root->CreateChild("Props");
        for (const LevelDefinition::Prop& prop : level.props) {
            GameObject* object = props->CreateChild(prop.name);
            object->transform().SetLocalPosition(prop.position);
            object->transform().SetLocalRotation(Quaternion::Euler(0.0f, prop.yaw, 0.0f));
            object->transform().SetLocalScale(Vector3::one() * prop.scale);
            object->AddComponent<LevelProp>(prop.model);
        }
    }
    GameObject* spawns = root->CreateChild("SpawnPoints");
    for (const LevelDefinition::SpawnPoint& point : level.spawnPoints) {
        GameObject* marker = spawns->CreateChild(point.name);
        marker->SetTag(kSpawnPointTag);
        marker->transform().SetLocalPosition(point.position);
        marker->transform().SetLocalRotation(Quaternion::Euler(0.0f, point.yaw, 0.0f));
        loaded.spawnPoints.emplace_back(&marker->transform());
    }
    NavMeshGeometry geometry = Geometry(level);
    // The level is still returned in this case, with navMeshBuilt left at false.
    if (geometry.empty()) {
        Log::Warning("Level '" + level.name + "': no walkable solids, so no navigation mesh");
    } else {
        loaded.navMeshBuilt = scene.Service<NavMesh>().Build(geometry, level.navigation, progress);
    }
    return loaded;
}

NavMeshGeometry LevelLoader::Geometry(const LevelDefinition& level) {
    NavMeshGeometry geometry;
    for (const LevelDefinition::Solid& solid : level.objects) {
        // Both flags are required, so a walkable solid without a collider adds nothing to the
        // mesh. Positions are relative to the root here, so they match the placed objects only
        // while the root itself is not moved or turned.
        if (solid.walkable && solid.collides)
            geometry.AddBox(solid.position, solid.size, Quaternion::Euler(solid.rotation));
    }
    return geometry;
}

}  // namespace qm
