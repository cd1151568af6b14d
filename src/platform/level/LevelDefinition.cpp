/*
 * Turns the JSON text of a level into a LevelDefinition, or logs what is wrong and yields nothing.
 * Parse checks the root, then hands the navigation block and the elements of the three arrays to
 * reader functions, which fill default-constructed structs so that omitted optional keys keep
 * their defaults. An element's reader stops at its first problem, but Parse goes on to the next
 * element and remembers the failure in one flag, so a single load can report several bad elements.
 * Keys that no reader looks up pass without a message.
 */
#include "platform/level/LevelDefinition.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace qm {

namespace {

using Document = nlohmann::ordered_json;

/// Reads and reports for one element of the file ("objects[3] 'Wall'").
class Reader {
public:
    // Keeps a view of `source` but owns `element`, so the source text must outlive the Reader
    // while the label may be a temporary.
    Reader(std::string_view source, std::string element) : source_(source), element_(std::move(element)) {}

    // The result is false in every case, so a reader function can log and give up in one
    // statement: `return read.Fail(...)`.
    bool Fail(std::string_view what) const {
        Log::Error("Level '" + std::string(source_) + "', " + element_ + ": " + std::string(what));
        return false;
    }

    // An absent key succeeds when `required` is false and leaves `out` as it was. A key that is
    // present but malformed fails either way.
    bool Vector(const Document& object, const char* key, Vector3& out, bool required) const {
        auto it = object.find(key);
        if (it == object.end())
            return required ? Fail(std::string("\"") + key + "\" is missing; expected [x, y, z]") : true;
        // A number beyond float's range would become an infinite position or
        // size, which neither the physics nor the navigation mesh survive.
        const auto inFloatRange = [](const Document& value) {
            // The comparison is made in double, before narrowing: 1e39 is a finite double but lies
            // above float's maximum of about 3.4e38, so it is refused here.
            return value.is_number() &&
                   std::fabs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
        };
        // The order matters: indexing is valid only once the value is known to be an array of
        // exactly three elements, and the short-circuit guarantees that.
        if (!it->is_array() || it->size() != 3 || !inFloatRange((*it)[0]) || !inFloatRange((*it)[1]) ||
            !inFloatRange((*it)[2])) {
            return Fail(std::string("\"") + key +
                        "\" must be an array of 3 numbers within float range, found " + it->dump());
        }
        // Written only after all three components have passed, so a failure never leaves a
        // half-updated vector.
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    }

    // A missing key is a failure here too, so callers test `contains` first for optional texts. An
    // empty string is accepted.
    bool Text(const Document& object, const char* key, std::string& out) const {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string()) {
            return Fail(std::string("\"") + key + "\" must be a text, found " +
                        (it == object.end() ? "nothing" : it->dump()));
        }
        out = it->get<std::string>();
        return true;
    }

    std::string_view source() const { return source_; }

private:
    std::string_view source_;
    std::string element_;
};

bool ReadNavigation(const Document& root, std::string_view source, NavMeshBuildSettings& settings) {
    const Document* navigation = qm::Json::GetObject(root, "navigation", source);
    // A null pointer means either absent or of the wrong kind, and `contains` tells them apart: no
    // "navigation" key gives true and keeps the default settings, while "navigation": 5 gives
    // false, already logged by GetObject.
    if (!navigation) return !root.contains("navigation");
    struct Field {
        const char* key;
        float NavMeshBuildSettings::*member;
    };
    // Pairs each JSON key with a pointer to the float member it sets, so one loop serves them all.
    // A float setting without a row here cannot be set from a level file.
    static constexpr Field kFields[] = {
        {"cellSize", &NavMeshBuildSettings::cellSize},
        {"cellHeight", &NavMeshBuildSettings::cellHeight},
        {"agentHeight", &NavMeshBuildSettings::agentHeight},
        {"agentRadius", &NavMeshBuildSettings::agentRadius},
        {"agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb},
        {"agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope},
        {"regionMinSize", &NavMeshBuildSettings::regionMinSize},
        {"regionMergeSize", &NavMeshBuildSettings::regionMergeSize},
        {"edgeMaxLength", &NavMeshBuildSettings::edgeMaxLength},
        {"edgeMaxError", &NavMeshBuildSettings::edgeMaxError},
        {"detailSampleDistance", &NavMeshBuildSettings::detailSampleDistance},
        {"detailSampleMaxError", &NavMeshBuildSettings::detailSampleMaxError},
        {"maxAgentRadius", &NavMeshBuildSettings::maxAgentRadius},
    };
    bool ok = true;
    for (const Field& field : kFields) {
        if (!navigation->contains(field.key)) continue;
        std::optional<float> value = qm::Json::GetFloat(*navigation, field.key, source);
        // Tested after the conversion to float, so a value such as 1e-50, which rounds to 0 as a
        // float, is refused as well.
        if (!value || !(*value > 0.0f)) {
            Log::Error("Level '" + std::string(source) + "', navigation: \"" + field.key +
                       "\" must be a number above 0");
            ok = false;
            // Moves on rather than returning, so the remaining settings are still checked and
            // reported.
            continue;
        }
        settings.*field.member = *value;
    }
    // Kept out of the table because it is an int. GetInt takes JSON integers only, so even 2.0 is
    // refused.
    if (navigation->contains("maxAgents")) {
        std::optional<int> agents = qm::Json::GetInt(*navigation, "maxAgents", source);
        if (!agents || *agents < 1) {
            Log::Error("Level '" + std::string(source) +
                       "', navigation: \"maxAgents\" must be a whole number above 0");
            ok = false;
        } else {
            settings.maxAgents = *agents;
        }
    }
    return ok;
}

// On failure `solid` may be partly filled, and the caller must discard it.
bool ReadSolid(const Document& entry, std::size_t index, std::string_view source,
               LevelDefinition::Solid& solid) {
    std::string element = "objects[" + std::to_string(index) + "]";
    if (!entry.is_object()) return Reader(source, element).Fail("must be an object");
    // The name joins the label before the Reader is built, because the Reader keeps its own copy.
    // If the name is missing or not a text, messages identify the element by its zero-based index
    // alone.
    if (auto it = entry.find("name"); it != entry.end() && it->is_string())
        element += " '" + it->get<std::string>() + "'";
    Reader read(source, element);
    if (!read.Text(entry, "name", solid.name)) return false;
    std::string primitive = "box";
    if (entry.contains("primitive") && !read.Text(entry, "primitive", primitive)) return false;
    if (primitive != "box")
        return read.Fail("\"primitive\" is \"" + primitive + "\"; the kinds known are: \"box\"");
    solid.primitive = LevelPrimitive::Kind::Box;
    if (!read.Vector(entry, "position", solid.position, true)) return false;
    if (!read.Vector(entry, "size", solid.size, true)) return false;
    // One flat or negative side is enough to refuse the solid: [4, 0, 4] fails on y.
    if (solid.size.x <= 0.0f || solid.size.y <= 0.0f || solid.size.z <= 0.0f) {
        return read.Fail("every \"size\" component must be above 0");
    }
    if (!read.Vector(entry, "rotation", solid.rotation, false)) return false;
    // Unlike most settings of a solid, the layer has no fallback: GetInt stays quiet about a
    // missing key, and the empty result then fails here.
    std::optional<int> layer = qm::Json::GetInt(entry, "layer", source);
    if (!layer || *layer < 0 || *layer > 31)
        return read.Fail("\"layer\" must be a whole number from 0 to 31");
    solid.layer = *layer;
    if (entry.contains("color")) {
        std::string hex;
        if (!read.Text(entry, "color", hex)) return false;
        std::optional<Color> color = Color::FromHex(hex);
        if (!color) return read.Fail("\"color\" is \"" + hex + "\"; expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        solid.color = *color;
    }
    // Each key is paired with the address of the field it sets, so `*flag` writes straight into
    // `solid`. An absent key leaves that flag true.
    for (auto [key, flag] : {std::pair{"walkable", &solid.walkable}, std::pair{"collides", &solid.collides},
                             std::pair{"castsShadow", &solid.castsShadow}}) {
        if (!entry.contains(key)) continue;
        std::optional<bool> value = qm::Json::GetBool(entry, key, source);
        if (!value) return read.Fail(std::string("\"") + key + "\" must be true or false");
        *flag = *value;
    }
    // Must follow the loop, once both flags are final: "collides": false overrides even an
    // explicit "walkable": true.
    if (!solid.collides) solid.walkable = false;  // nothing to stand on
    if (entry.contains("texture") && !read.Text(entry, "texture", solid.texture)) return false;
    if (entry.contains("textureTile")) {
        // The `contains` test above is needed, since `entry` is const and indexing a const JSON
        // object with a missing key is undefined.
        const Document& tile = entry["textureTile"];
        const auto positive = [](const Document& v) {
            return v.is_number() && v.get<double>() > 0.0 &&
                   v.get<double>() <= static_cast<double>(std::numeric_limits<float>::max());
        };
        if (!tile.is_array() || tile.size() != 2 || !positive(tile[0]) || !positive(tile[1]))
            return read.Fail("\"textureTile\" must be [u, v], two numbers of units above 0, found " +
                             tile.dump());
        solid.textureTile = {tile[0].get<float>(), tile[1].get<float>()};
    }
    return true;
}

// The name, model and position are required; yaw and scale are optional. The model path is only
// stored, so a path that leads nowhere is not noticed here.
bool ReadProp(const Document& entry, std::size_t index, std::string_view source,
              LevelDefinition::Prop& prop) {
    std::string element = "props[" + std::to_string(index) + "]";
    if (!entry.is_object()) return Reader(source, element).Fail("must be an object");
    if (auto it = entry.find("name"); it != entry.end() && it->is_string())
        element += " '" + it->get<std::string>() + "'";
    Reader read(source, element);
    if (!read.Text(entry, "name", prop.name) || !read.Text(entry, "model", prop.model)) return false;
    if (!read.Vector(entry, "position", prop.position, true)) return false;
    if (entry.contains("yaw")) {
        std::optional<float> yaw = qm::Json::GetFloat(entry, "yaw", source);
        if (!yaw) return read.Fail("\"yaw\" must be a number of degrees");
        prop.yaw = *yaw;
    }
    if (entry.contains("scale")) {
        std::optional<float> scale = qm::Json::GetFloat(entry, "scale", source);
        if (!scale || !(*scale > 0.0f)) return read.Fail("\"scale\" must be a number above 0");
        prop.scale = *scale;
    }
    return true;
}

// The label carries the index alone, so messages say "spawnPoints[2]" without the point's name.
bool ReadSpawnPoint(const Document& entry, std::size_t index, std::string_view source,
                    LevelDefinition::SpawnPoint& point) {
    std::string element = "spawnPoints[" + std::to_string(index) + "]";
    if (!entry.is_object()) return Reader(source, element).Fail("must be an object");
    Reader read(source, element);
    if (!read.Text(entry, "name", point.name)) return false;
    if (!read.Vector(entry, "position", point.position, true)) return false;
    if (entry.contains("yaw")) {
        std::optional<float> yaw = qm::Json::GetFloat(entry, "yaw", source);
        if (!yaw) return read.Fail("\"yaw\" must be a number of degrees");
        point.yaw = *yaw;
    }
    return true;
}

}  // namespace

// Failures come in two kinds: an unreadable root, name or "objects" array returns at once, while a
// bad setting or element only clears `ok` and lets the reading continue.
std::optional<LevelDefinition> LevelDefinition::Parse(std::string_view text, std::string_view source) {
    std::optional<Document> parsed = qm::Json::Parse(text, source);
    if (!parsed) return std::nullopt;
    const Document& root = *parsed;
    if (!root.is_object()) {
        Log::Error("Level '" + std::string(source) + "': the file must hold one JSON object");
        return std::nullopt;
    }
    LevelDefinition level;
    std::optional<std::string> name = qm::Json::GetString(root, "name", source);
    if (!name) {
        Log::Error("Level '" + std::string(source) + "': \"name\" (a text) is missing");
        return std::nullopt;
    }
    level.name = *name;
    bool ok = ReadNavigation(root, source, level.navigation);

    // Null covers both a missing key and a value of another kind, and an empty array is refused
    // with them, so a parsed level has at least one solid.
    const Document* objects = qm::Json::GetArray(root, "objects", source);
    if (!objects || objects->empty()) {
        Log::Error("Level '" + std::string(source) + "': \"objects\" must be a non-empty array of solids");
        return std::nullopt;
    }
    // `i` counts positions in the file, not accepted solids, so labels stay right after an earlier
    // element has been rejected.
    for (std::size_t i = 0; i < objects->size(); ++i) {
        LevelDefinition::Solid solid;
        if (ReadSolid((*objects)[i], i, source, solid)) {
            level.objects.push_back(std::move(solid));
        } else {
            ok = false;
        }
    }
    // The array is optional: an absent key skips both branches, while a key holding something else
    // reaches the `else if` and fails the level.
    if (const Document* spawns = qm::Json::GetArray(root, "spawnPoints", source)) {
        for (std::size_t i = 0; i < spawns->size(); ++i) {
            LevelDefinition::SpawnPoint point;
            if (ReadSpawnPoint((*spawns)[i], i, source, point)) {
                level.spawnPoints.push_back(std::move(point));
            } else {
                ok = false;
            }
        }
    } else if (root.contains("spawnPoints")) {
        ok = false;
    }
    if (const Document* props = qm::Json::GetArray(root, "props", source)) {
        for (std::size_t i = 0; i < props->size(); ++i) {
            LevelDefinition::Prop prop;
            if (ReadProp((*props)[i], i, source, prop)) {
                level.props.push_back(std::move(prop));
            } else {
                ok = false;
            }
        }
    } else if (root.contains("props")) {
        ok = false;
    }
    // The lists may lack rejected elements by now, so one bad solid among forty refuses the whole
    // level instead of returning the other thirty-nine.
    if (!ok) return std::nullopt;
    // An absent "spawnPoints" and an empty array both end here, with a warning only; the level is
    // still returned.
    if (level.spawnPoints.empty()) Log::Warning("Level '" + std::string(source) + "' has no spawn points");
    return level;
}

}  // namespace qm
