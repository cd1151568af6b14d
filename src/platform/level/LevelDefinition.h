#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/level/LevelPrimitive.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace qm {

/// A level as its file describes it (content/Levels/<name>.json), before any
/// object exists.
///
/// The file is one JSON object:
///   "name":        the name of the level's root object;
///   "navigation":  optional NavMeshBuildSettings by field name
///                  ("cellSize", "agentRadius", ...), units and degrees;
///   "objects":     the solids, each { "name", "primitive": "box",
///                  "position": [x, y, z] (centre), "size": [x, y, z],
///                  "rotation": [x, y, z] (Euler degrees, optional),
///                  "layer": 0–31, "color": "#RRGGBB" (optional),
///                  "walkable": false to leave it out of the navigation mesh
///                  (optional, default true),
///                  "collides": false for scenery with no collider (optional,
///                  default true; such a solid is never walkable),
///                  "texture": a picture's resource path (optional),
///                  "textureTile": [u, v], units of surface per copy of the
///                  picture (optional, default [1, 1]),
///                  "castsShadow": false for a solid the sun's shadow map
///                  leaves out (optional, default true) };
///   "props":       optional models placed for the look, with no collider
///                  and no part in navigation: each { "name", "model": a
///                  model's resource path ("Models/Props/Crate"),
///                  "position": [x, y, z] (its origin), "yaw": degrees
///                  (optional), "scale": a factor above 0 (optional, 1) };
///   "spawnPoints": each { "name", "position": [x, y, z] (feet),
///                  "yaw": degrees about y (optional) }.
struct LevelDefinition {
    struct Solid {
        std::string name;
        LevelPrimitive::Kind primitive = LevelPrimitive::Kind::Box;
        Vector3 position;
        Vector3 size;
        Vector3 rotation;  // Euler degrees
        int layer = 0;
        Color color = Color::gray();
        bool walkable = true;
        bool collides = true;
        std::string texture;              // resource path; empty: the flat colour
        Vector2 textureTile{1.0f, 1.0f};  // units per copy of the picture
        bool castsShadow = true;
    };
    struct Prop {
        std::string name;
        std::string model;  // resource path
        Vector3 position;
        float yaw = 0.0f;  // degrees
        float scale = 1.0f;
    };
    struct SpawnPoint {
        std::string name;
        Vector3 position;
        float yaw = 0.0f;  // degrees
    };

    std::string name;
    NavMeshBuildSettings navigation;
    std::vector<Solid> objects;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<Prop> props;

    /// Reads a level file's text; `source` names it in errors. Every problem
    /// is logged with the element and what was expected, and gives nothing.
    static std::optional<LevelDefinition> Parse(std::string_view text, std::string_view source);
};

}  // namespace qm
