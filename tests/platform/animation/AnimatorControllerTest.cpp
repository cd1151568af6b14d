/*
 * Checks how animator controllers are read from JSON, both from resources through Load and from
 * literal text through Parse, which takes the source name to use in its messages. A rejected
 * controller comes back as null with the reason in the shared Log, so the tests check the pointer
 * and the logged text together. Accepted controllers are inspected through their parameter, state
 * and transition lists, where one element refers to another by its index. The Log and the resource
 * root are process-wide, so the tests clear the first before relying on it and put the second back
 * after changing it.
 */
#include "platform/animation/AnimatorController.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

using Type = AnimatorController::ParameterType;

// Starts each test with an empty, silent log, because some tests count its entries and others
// search it for a message.
class AnimatorControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
};

TEST_F(AnimatorControllerTest, FighterOffersEveryParameterTheGameDrives) {
    auto fighter = AnimatorController::Load("Animation/Fighter");
    // Streamed text is evaluated only when a check fails. A null controller might come with no log
    // entry, so back() is guarded here; the next check fails only if an entry exists, so front()
    // needs no guard.
    ASSERT_NE(fighter, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    EXPECT_EQ(Log::Entries().size(), 0u) << Log::Entries().front().message;

    // The names and types must match the controller file exactly; a parameter present under the
    // right name but with another type fails too.
    const std::pair<const char*, Type> expected[] = {
        {"Attack", Type::Trigger},         {"IsDead", Type::Trigger},
        {"Resurrection", Type::Trigger},   {"Stunned", Type::Trigger},
        {"CastSpell", Type::Trigger},      {"CastBoost", Type::Trigger},
        {"CircularAttack", Type::Trigger}, {"MagicArea", Type::Trigger},
        {"SkillShot", Type::Trigger},      {"Move", Type::Bool},
        {"IsStunned", Type::Bool},         {"Jerk", Type::Bool},
        {"FieryLunge", Type::Bool},        {"AttackSpeed", Type::Float},
    };
    for (const auto& [name, type] : expected) {
        const int index = fighter->FindParameter(name);
        // Stops the test on a negative index, which the cast to size_t below would turn into a
        // huge subscript.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(fighter->parameters()[static_cast<std::size_t>(index)].type, type) << name;
    }
    // A default of 1 leaves a clip at its normal rate until the game sets another speed. The loop
    // above has already proved that the parameter exists, so the index can be used directly.
    EXPECT_EQ(
        fighter->parameters()[static_cast<std::size_t>(fighter->FindParameter("AttackSpeed"))].defaultValue,
        1.0f);
    EXPECT_EQ(fighter->states()[static_cast<std::size_t>(fighter->defaultState())].name, "Idle");

    const int attackIndex = fighter->FindState("Attack");
    ASSERT_GE(attackIndex, 0);
    const auto& attack = fighter->states()[static_cast<std::size_t>(attackIndex)];
    EXPECT_FALSE(attack.loop);
    EXPECT_GE(attack.length, 0.5f);
    EXPECT_LE(attack.length, 1.0f);
    // The state stores the index of its speed parameter, not the name, so it is compared with the
    // lookup result.
    EXPECT_EQ(attack.speedParameter, fighter->FindParameter("AttackSpeed"));
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].name, "StartAttack");
    EXPECT_GT(attack.events[0].time, 0.0f);
    EXPECT_LT(attack.events[0].time, 1.0f);
    EXPECT_EQ(attack.events[1].name, "EndAttack");
    // Event times lie in [0, 1] whatever the clip's length in seconds, so 1 is the very end of the
    // clip and EndAttack comes no earlier.
    EXPECT_EQ(attack.events[1].time, 1.0f);
}

// Each text breaks one rule; the log must say which element and why.
TEST_F(AnimatorControllerTest, FaultsAreRejectedNamingTheSourceAndTheElement) {
    // Valid building blocks shared by the cases: with these states and parameters in place, the
    // transition under test is the only thing wrong in a text made by doc.
    const char* states =
        R"("states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1}])";
    const char* params =
        R"("parameters": [{"name": "Move", "type": "bool"}, {"name": "Go", "type": "trigger"}])";
    const auto doc = [&](const std::string& transitions) {
        return "{" + std::string(params) + ", " + states + ", \"transitions\": [" + transitions + "]}";
    };
    // Each fragment is the part of the message that tells this fault from the others. Elements are
    // counted from 1 in messages: of two states named A, the second is the duplicate, hence "state
    // 2 'A'".
    const struct {
        std::string text;
        const char* fragment;
    } cases[] = {
        {R"({"parameters": [], "states": [)", "cannot parse JSON"},
        {"[1, 2]", "expected one JSON object"},
        {doc(R"({"from": "Idle", "to": "Run", "conditions": [{"bool": "Mvoe", "is": true}]})"),
         "transition 1 (Idle -> Run), condition 1: the parameter 'Mvoe' is not declared"},
        {doc(R"({"from": "Idle", "to": "Walk", "conditions": [{"bool": "Move", "is": true}]})"),
         "transition 1 (Idle -> Walk): the state 'Walk' is not declared"},
        {doc(R"({"from": "Idle", "to": "Run", "conditions": [{"trigger": "Move"}]})"),
         "the parameter 'Move' is not a trigger"},
        {doc(R"({"from": "Idle", "to": "Run", "conditions": [{"bool": "Move"}]})"), "needs 'is'"},
        {doc(R"({"from": "Idle", "to": "Run"})"), "neither an exit time nor conditions"},
        {doc(R"({"from": "AnyState", "to": "Run", "exitTime": 1, "conditions": [{"trigger": "Go"}]})"),
         "AnyState transition has no clip"},
        {std::string("{") + params + R"(, "states": [{"name": "Idle", "length": 0}]})",
         "state 1 'Idle': 'length' must be"},
        {std::string("{") + params + R"(, "states": [{"name": "Idle"}]})",
         "'length' (clip seconds) is missing"},
        {std::string("{") + params +
             R"(, "states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "state 2 'A': the name is declared twice"},
        {std::string("{") + params +
             R"(, "states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "name": "Hit"}]}]})",
         "state 1 'A', event 1: 'time' must be in [0, 1]"},
        {std::string("{") + params + R"(, "states": [{"name": "A", "length": 1, "speedParameter": "Move"}]})",
         "must be a float parameter"},
        {std::string("{") + params + R"(, "states": []})", "\"states\" is empty"},
        {std::string("{") + params + R"(, "states": [{"name": "A", "length": "long"}]})",
         "expected a number"},
        {std::string("{") + params + ", " + states + R"(, "defaultState": "Walk"})",
         "the state 'Walk' is not declared"},
        {doc(R"({"from": "Idle", "to": "Run", "duration": -0.1, "conditions": [{"trigger": "Go"}]})"),
         "'duration' (cross-fade seconds) must not be negative"},
        {std::string("{") + params + R"(, "states": [{"name": "A", "length": 1, "clip": ""}]})",
         "state 1 'A': 'clip' is empty"},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the searches below; two
        // cases even expect the same fragment about 'Walk'.
        Log::Clear();
        EXPECT_EQ(AnimatorController::Parse(c.text, "Animation/Test"), nullptr) << c.text;
        EXPECT_TRUE(Log::Contains(c.fragment)) << "expected '" << c.fragment << "' for " << c.text;
        // Besides the specific reason, the log must carry a closing line saying that the whole
        // controller was refused.
        EXPECT_TRUE(Log::Contains("AnimatorController 'Animation/Test' is rejected")) << c.text;
        EXPECT_TRUE(Log::Contains("Animation/Test")) << c.text;
    }
}

// Covers both optional keys, given and left out: Idle has no clip and Lunge names Dash; the first
// transition sets 0.3 s and the second falls back to the default cross-fade.
TEST_F(AnimatorControllerTest, StatesNameTheirClipAndTransitionsTheirCrossFade) {
    auto controller = AnimatorController::Parse(
        R"({"parameters": [{"name": "Go", "type": "trigger"}],
            "states": [{"name": "Idle", "length": 1}, {"name": "Lunge", "length": 1, "clip": "Dash"}],
            "transitions": [{"from": "Idle", "to": "Lunge", "duration": 0.3, "conditions": [{"trigger": "Go"}]},
                            {"from": "Lunge", "to": "Idle", "exitTime": 1}]})",
        "Animation/Clips");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->states()[0].clip, "Idle") << "a state shows the clip of its own name";
    EXPECT_EQ(controller->states()[1].clip, "Dash");
    EXPECT_FLOAT_EQ(controller->transitions()[0].duration, 0.3f);
    EXPECT_FLOAT_EQ(controller->transitions()[1].duration, AnimatorController::kDefaultCrossFade);
}

TEST_F(AnimatorControllerTest, MisspeltKeyIsWarnedButTheControllerLoads) {
    auto controller = AnimatorController::Parse(
        R"({"parameters": [], "states": [{"name": "Idle", "length": 1, "loops": true}]})", "Animation/Typo");
    ASSERT_NE(controller, nullptr);
    // The misspelt "loops" must not be taken for "loop", so the state keeps the non-looping
    // default even though the text says true.
    EXPECT_FALSE(controller->states()[0].loop);
    EXPECT_TRUE(Log::Contains("state 1 'Idle': unknown key 'loops' is ignored"));
}

TEST_F(AnimatorControllerTest, BrokenOrMissingFileIsRejectedNamingIt) {
    // mkdtemp overwrites the six X characters in place, so it needs this writable string, and the
    // string holds the real directory name only after the call. The path is therefore copied into
    // root afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-animation-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Animation");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Load reads it.
    std::ofstream(root / "Animation" / "Broken.json")
        << R"({"parameters": [{"name": "Move", "type": "bool"}], "states": [{"name": "Idle", "length": 1}],
              "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"bool": "Mvoe", "is": true}]}]})";
    // Redirects every later resource lookup in the process. The checks up to the reset are
    // EXPECTs, which do not leave the test on failure, so the cleanup is still reached.
    Resources::SetContentRoot(root);

    EXPECT_EQ(AnimatorController::Load("Animation/Broken"), nullptr);
    EXPECT_TRUE(
        Log::Contains("AnimatorController 'Animation/Broken', transition 1 (Idle -> Idle), condition 1: "
                      "the parameter 'Mvoe' is not declared"));
    // Drops the messages about Broken, so that what is found next comes from the missing file.
    Log::Clear();
    EXPECT_EQ(AnimatorController::Load("Animation/Nowhere"), nullptr);
    EXPECT_TRUE(
        Log::Contains("AnimatorController 'Animation/Nowhere' is rejected: the resource cannot be read"));

    // Restores the default root before the directory goes, so later tests do not look for
    // resources in a deleted folder.
    Resources::SetContentRoot({});
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qm
