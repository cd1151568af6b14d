// The game's models as the loader reads them, and files it must refuse.

#include "platform/render/ModelAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

// Tests the model loader on the game's own content and on small .glb files built in memory. Word
// and Glb put together the bytes of such a file, which ModelAsset::Parse reads directly, while the
// content tests go through ModelAsset::Load and its cache. The shipped fighter is checked against
// its animation controller, and the item pieces against the fighter's skeleton. Refusals are
// judged by a null result and by the text left in the shared log, so the log is cleared before
// each test.
std::string Word(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    return out;
}

// A .glb of `json` and a binary chunk of `bin`.
std::string Glb(std::string json, std::string bin = {}) {
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back('\0');
    // The total counts the 12-byte header and 8 bytes before each chunk, after padding: 20 bytes
    // of JSON and 12 of binary make 12 + 8 + 20 + 8 + 12 = 60.
    std::string out =
        Word(0x46546C67u) + Word(2) +
        Word(static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    out += Word(static_cast<std::uint32_t>(json.size())) + Word(0x4E4F534Au) + json;
    // With no binary data the whole chunk is left out, its header included, which matches the
    // total above.
    if (!bin.empty()) out += Word(static_cast<std::uint32_t>(bin.size())) + Word(0x004E4942u) + bin;
    return out;
}

class ModelAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // Models loaded by an earlier test would otherwise come from the cache and log nothing,
        // which would upset the tests that count or search messages.
        ModelAsset::ClearCache();
    }
};

TEST_F(ModelAssetTest, TheFighterHasItsRigAndAClipForEveryStateOfItsController) {
    const auto fighter = ModelAsset::Load("Models/Fighter");
    ASSERT_NE(fighter, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    const Skeleton& skeleton = *fighter->skeleton();
    EXPECT_GE(skeleton.joints.size(), 15u);
    EXPECT_LE(skeleton.joints.size(), 20u);
    for (std::size_t j = 0; j < skeleton.joints.size(); ++j) {
        // Joint 0 can pass only with a negative parent, so the list has to start with a root.
        EXPECT_LT(skeleton.joints[j].parent, static_cast<int>(j)) << "parents come first";
    }
    // Back in the engine's left-handed space: the right hand is on +x, the head up.
    const int hand = skeleton.Find("HandR");
    ASSERT_GE(hand, 0);
    // An inverse bind matrix moves the joint back to the origin, so for an unrotated joint its
    // translation is the joint's position negated; the factor -1 undoes that.
    EXPECT_GT(skeleton.joints[static_cast<std::size_t>(hand)].inverseBind.translation().x * -1.0f, 0.1f);
    EXPECT_GE(fighter->FindMesh("Body"), 0);
    for (const ModelMaterial& m : fighter->materials()) {
        if (m.name == "default") continue;
        EXPECT_TRUE(m.flatShading) << m.name << ": the low-poly look, from its extras";
    }

    const auto controller = AnimatorController::Load("Animation/Fighter");
    ASSERT_NE(controller, nullptr);
    for (const auto& state : controller->states()) {
        // States refer to clips by name, so renaming a clip in the model without changing the
        // controller fails here.
        const AnimationClip* clip = fighter->clips()->Find(state.clip);
        ASSERT_NE(clip, nullptr) << state.name << " plays '" << state.clip << "'";
        EXPECT_NEAR(clip->duration(), state.length, 0.05f) << state.clip << " is as long as its state";
    }
    // Outward winding: every triangle turns the way its normals point.
    const ModelMesh& body = fighter->meshes()[static_cast<std::size_t>(fighter->FindMesh("Body"))];
    int outward = 0, total = 0;
    for (const ModelPrimitive& p : body.primitives) {
        for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            const Vector3 a = p.vertices[p.indices[i]].position, b = p.vertices[p.indices[i + 1]].position,
                          c = p.vertices[p.indices[i + 2]].position;
            // Counts a triangle as outward when its winding agrees with the normal of its first
            // corner; the comparison adds 0 or 1.
            outward += Vector3::Dot(Vector3::Cross(b - a, c - a), p.vertices[p.indices[i]].normal) > 0.0f;
            ++total;
        }
    }
    EXPECT_EQ(outward, total) << "every triangle winds the way its normal points";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
}

TEST_F(ModelAssetTest, EveryPieceAnItemNamesHasAFileThatDrawsOnTheFightersSkeleton) {
    const auto fighter = ModelAsset::Load("Models/Fighter");
    ASSERT_NE(fighter, nullptr);
    // A set, so a piece shared by several items is loaded and checked once.
    std::set<std::string> named;
    // Captures the quoted value of the field; an empty name does not match, so an item without a
    // piece adds nothing.
    const std::regex field("\"equipmentModel\"\\s*:\\s*\"([^\"]+)\"");
    for (const TextResource& item : Resources::LoadAll("Item")) {
        std::smatch match;
        if (std::regex_search(item.text, match, field)) named.insert(match[1]);
    }
    ASSERT_GE(named.size(), 44u) << "10 helmets, 10 armours, 10 trousers, 14 weapons at least";
    for (const std::string& name : named) {
        const auto piece = ModelAsset::Load("Models/" + name);
        ASSERT_NE(piece, nullptr) << name << " has no model (tools/make-models.sh)";
        EXPECT_GE(piece->FindMesh(name), 0) << name << " names its mesh after itself";
        std::string error;
        // The piece must find its joints in the fighter's skeleton, since it is drawn in the
        // fighter's pose; error says why it could not.
        EXPECT_TRUE(piece->JointMapOnto(*fighter->skeleton(), error)) << name << ": " << error;
    }
    // The reverse check: a model file left behind after its item is renamed or removed fails here.
    // The stem drops the extension, so Fighter.glb gives Fighter.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::ContentRoot() / "Models")) {
        if (entry.is_directory()) continue;  // Props/: the level's, not the items'
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(name == "Fighter" || named.count(name)) << entry.path() << " is named by no item";
    }
}

TEST_F(ModelAssetTest, AMissingModelIsLoggedOnceAndGivesNothing) {
    EXPECT_EQ(ModelAsset::Load("Models/NoSuchModel"), nullptr);
    // The second request must fail quietly: the count below stays at 1 only if the failure is
    // remembered.
    EXPECT_EQ(ModelAsset::Load("Models/NoSuchModel"), nullptr);
    EXPECT_EQ(Log::Count("NoSuchModel"), 1);
    // A path that climbs out of the content folder gives nothing as well.
    EXPECT_EQ(ModelAsset::Load("../outside"), nullptr);
}

TEST_F(ModelAssetTest, FaultyFilesAreRefusedWithTheReason) {
    // Well-formed JSON whose accessor claims too much: 10 positions of three 4-byte floats need
    // 120 bytes, but the buffer holds 12.
    const std::string triangle = R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": 12}], "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 10, "type": "VEC3"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})";
    // Each case pairs a faulty file with words its log message must contain. The one cut short
    // keeps 30 bytes: the file header, the first chunk's header and 10 bytes of JSON, while its
    // stated lengths still describe the whole.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"outside buffer",
         Glb(R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "/etc/hostname"}]})"),
         "inside the .glb"},
        {"accessor past its buffer", Glb(triangle, std::string(12, '\0')), "reaches past"},
        {"cut short", Glb(triangle, std::string(12, '\0')).substr(0, 30), "glTF"},
        {"not a model", std::string(64, 'x'), "glTF"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a reason logged by the one before cannot satisfy this one.
        Log::Clear();
        EXPECT_EQ(ModelAsset::Parse(c.bytes, c.what), nullptr) << c.what;
        EXPECT_TRUE(Log::Contains(c.reason))
            << c.what << ": " << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    }
}

TEST_F(ModelAssetTest, AMeshWithoutASkinRidesOnARootJoint) {
    std::string bin;
    // Three corners of three floats make 36 bytes, the byteLength given in the JSON, and already a
    // multiple of four, so Glb adds no padding.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bin.append(reinterpret_cast<const char*>(positions), sizeof positions);
    // Leaves out skin, normals and material on purpose, so the loader has to supply all three; the
    // node's translation of 2 shows whether placement is applied.
    const std::string json = R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}],
        "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}}]}],
        "nodes": [{"name": "Prop", "mesh": 0, "translation": [2, 0, 0]}]})";
    const auto prop = ModelAsset::Parse(Glb(json, bin), "prop");
    ASSERT_NE(prop, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    ASSERT_EQ(prop->skeleton()->joints.size(), 1u);
    // Found by the node's name, \"Prop\", and not by the mesh's own name, \"Tri\".
    const ModelMesh& mesh = prop->meshes()[static_cast<std::size_t>(prop->FindMesh("Prop"))];
    ASSERT_EQ(mesh.primitives.size(), 1u);
    const auto& v = mesh.primitives[0].vertices;
    // The first corner is at 0 + 2 = 2 and the second at 1 + 2 = 3; mirroring x makes them -2 and
    // -3.
    EXPECT_FLOAT_EQ(v[0].position.x, -2.0f) << "glTF's +x is the engine's -x, node placement included";
    EXPECT_FLOAT_EQ(v[1].position.x, -3.0f);
    EXPECT_GT(v[0].normal.SqrMagnitude(), 0.9f) << "normals made from the faces";
    // The primitive names no material, yet its index must still lead to an entry in the list.
    EXPECT_FALSE(prop->materials()[static_cast<std::size_t>(mesh.primitives[0].material)].flatShading)
        << "smooth unless the material asks";
}

}  // namespace
}  // namespace qm
