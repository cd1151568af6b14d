// A level file, read as the level loader reads it.
//
// Property: a level the reader accepts, written back as a level file, reads
// back unchanged.

#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "platform/level/LevelDefinition.h"

namespace qm::fuzz {
namespace {

using nlohmann::ordered_json;

// Widening float to double is exact, so the tree holds the very values of the level.
ordered_json Vector(const Vector3& v) {
    return ordered_json::array(
        {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
}

// Gives '#' and two uppercase digits per channel, alpha always included: 1, 0.5, 0, 1 becomes
// "#FF8000FF". Only the low eight bits of each channel are kept, so 2.0 (510, or 0x1FE) would come
// out as "FE".
std::string Hex(const Color& color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "#";
    for (float channel : {color.r, color.g, color.b, color.a}) {
        // Rounds to nearest because a byte divided by 255 and held as float can come back slightly
        // under the whole number, and truncating would then lose one step. 0.5 gives 127.5, which
        // lround takes up to 128.
        const long byte = std::lround(static_cast<double>(channel) * 255.0);
        hex += kDigits[(byte >> 4) & 0xF];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Keys keep the order in which they are added here, so equal levels give equal text and the caller
// can compare strings.
std::string Write(const LevelDefinition& level) {
    const NavMeshBuildSettings& n = level.navigation;
    const std::pair<const char*, float> navigation[] = {{"cellSize", n.cellSize},
                                                        {"cellHeight", n.cellHeight},
                                                        {"agentHeight", n.agentHeight},
                                                        {"agentRadius", n.agentRadius},
                                                        {"agentMaxClimb", n.agentMaxClimb},
                                                        {"agentMaxSlope", n.agentMaxSlope},
                                                        {"regionMinSize", n.regionMinSize},
                                                        {"regionMergeSize", n.regionMergeSize},
                                                        {"edgeMaxLength", n.edgeMaxLength},
                                                        {"edgeMaxError", n.edgeMaxError},
                                                        {"detailSampleDistance", n.detailSampleDistance},
                                                        {"detailSampleMaxError", n.detailSampleMaxError},
                                                        {"maxAgentRadius", n.maxAgentRadius}};
    ordered_json root;
    root["name"] = level.name;
    // The reference points into root, and ordered_json stores its members in a vector: adding
    // another key to root may move them. Each section is therefore filled completely before the
    // next key is added.
    ordered_json& nav = root["navigation"] = ordered_json::object();
    for (const auto& [key, value] : navigation) nav[key] = static_cast<double>(value);
    // Stays out of the table above, whose values are all float, so the number is not converted on
    // the way.
    nav["maxAgents"] = n.maxAgents;
    ordered_json& objects = root["objects"] = ordered_json::array();
    for (const LevelDefinition::Solid& solid : level.objects) {
        // Each inner pair starts with a string, which makes the library build an object from the
        // braces and not an array. The primitive is a constant, not read from the solid, so the
        // comparison says nothing about it.
        objects.push_back({{"name", solid.name},
                           {"primitive", "box"},
                           {"position", Vector(solid.position)},
                           {"size", Vector(solid.size)},
                           {"rotation", Vector(solid.rotation)},
                           {"layer", solid.layer},
                           {"color", Hex(solid.color)},
                           {"walkable", solid.walkable},
                           {"collides", solid.collides},
                           {"texture", solid.texture},
                           {"textureTile", ordered_json::array({static_cast<double>(solid.textureTile.x),
                                                                static_cast<double>(solid.textureTile.y)})},
                           {"castsShadow", solid.castsShadow}});
    }
    // The array is created before the loop, so a level without props still writes an empty "props"
    // list; objects and spawn points work the same way.
    ordered_json& props = root["props"] = ordered_json::array();
    for (const LevelDefinition::Prop& prop : level.props) {
        props.push_back({{"name", prop.name},
                         {"model", prop.model},
                         {"position", Vector(prop.position)},
                         {"yaw", static_cast<double>(prop.yaw)},
                         {"scale", static_cast<double>(prop.scale)}});
    }
    ordered_json& spawns = root["spawnPoints"] = ordered_json::array();
    for (const LevelDefinition::SpawnPoint& point : level.spawnPoints) {
        spawns.push_back({{"name", point.name},
                          {"position", Vector(point.position)},
                          {"yaw", static_cast<double>(point.yaw)}});
    }
    return Json::Dump(root);
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::optional<LevelDefinition> level = LevelDefinition::Parse(fuzz::Text(data, size), "fuzz");
    // A rejected input is a normal outcome and ends the run without a failure.
    if (!level) return 0;
    const std::string written = fuzz::Write(*level);
    const std::optional<LevelDefinition> again = LevelDefinition::Parse(written, "written");
    QM_FUZZ_CHECK(again.has_value());
    // Both sides went through Write, so colours are compared as rounded bytes: a channel that
    // shifts without changing its byte passes, while a changed number, name or element order
    // fails.
    QM_FUZZ_CHECK(fuzz::Write(*again) == written);
    return 0;
}
