// An animation controller definition, read as the animators read it.
//
// Property: a controller the reader accepts, written back as a definition,
// reads back unchanged.

#include <string>

#include "FuzzSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/json/Json.h"

namespace qm::fuzz {
namespace {

using nlohmann::ordered_json;
using Controller = AnimatorController;

// Writes one condition in the form the reader takes, turning the parameter's index back into its
// name. Widening the float threshold to double is exact, so no precision is lost before it is
// written.
ordered_json WriteCondition(const Controller& c, const Controller::Condition& condition) {
    const std::string& parameter = c.parameters()[static_cast<std::size_t>(condition.parameter)].name;
    const auto threshold = static_cast<double>(condition.threshold);
    switch (condition.kind) {
        case Controller::ConditionKind::TriggerSet:
            return {{"trigger", parameter}};
        case Controller::ConditionKind::BoolTrue:
            return {{"bool", parameter}, {"is", true}};
        case Controller::ConditionKind::BoolFalse:
            return {{"bool", parameter}, {"is", false}};
        case Controller::ConditionKind::FloatGreater:
            return {{"float", parameter}, {"greater", threshold}};
        // Leaves the switch for the return below it, so the function ends in a return whatever the
        // kind.
        case Controller::ConditionKind::FloatLess:
            break;
    }
    return {{"float", parameter}, {"less", threshold}};
}

// Turns a controller back into definition text. ordered_json keeps keys in the order they are
// inserted, so equal controllers give equal text, which the comparison at the end depends on. A
// field that is not written here is not covered by that comparison.
std::string Write(const Controller& c) {
    // Needs a real index: kAnyState has to be dealt with before this is called.
    const auto stateName = [&](int state) { return c.states()[static_cast<std::size_t>(state)].name; };
    ordered_json root;
    // ordered_json stores its members in a vector, so adding another key to root may move this
    // array. The reference is used up before the next key goes in, and the same holds for the
    // other references below.
    ordered_json& parameters = root["parameters"] = ordered_json::array();
    for (const Controller::Parameter& p : c.parameters()) {
        ordered_json entry = {{"name", p.name}};
        switch (p.type) {
            case Controller::ParameterType::Trigger:
                entry["type"] = "trigger";
                break;
            case Controller::ParameterType::Bool:
                entry["type"] = "bool";
                // The default is held as a float for every type; for a bool, anything but 0 means
                // true.
                entry["default"] = p.defaultValue != 0.0f;
                break;
            case Controller::ParameterType::Float:
                entry["type"] = "float";
                entry["default"] = static_cast<double>(p.defaultValue);
                break;
        }
        parameters.push_back(std::move(entry));
    }
    // Without states there is no name to look up, so the key is left out.
    if (!c.states().empty()) root["defaultState"] = stateName(c.defaultState());
    ordered_json& states = root["states"] = ordered_json::array();
    for (const Controller::State& s : c.states()) {
        ordered_json entry = {{"name", s.name},
                              {"length", static_cast<double>(s.length)},
                              {"loop", s.loop},
                              {"speed", static_cast<double>(s.speed)},
                              {"clip", s.clip}};
        // A negative index means that no parameter drives the speed, and the key is left out.
        if (s.speedParameter >= 0)
            entry["speedParameter"] = c.parameters()[static_cast<std::size_t>(s.speedParameter)].name;
        ordered_json& events = entry["events"] = ordered_json::array();
        for (const Controller::ClipEvent& e : s.events)
            events.push_back({{"time", static_cast<double>(e.time)}, {"name", e.name}});
        states.push_back(std::move(entry));
    }
    ordered_json& transitions = root["transitions"] = ordered_json::array();
    for (const Controller::Transition& t : c.transitions()) {
        const bool any = t.from == Controller::kAnyState;
        ordered_json entry = {{"from", any ? std::string("AnyState") : stateName(t.from)},
                              {"to", stateName(t.to)}};
        // Whether the key is present carries hasExitTime, so an exit time of 0 is still written
        // and differs from having none.
        if (t.hasExitTime) entry["exitTime"] = static_cast<double>(t.exitTime);
        entry["duration"] = static_cast<double>(t.duration);
        // These two keys are written only for transitions from any state.
        if (any) {
            entry["canTransitionToSelf"] = t.canTransitionToSelf;
            ordered_json& except = entry["exceptFrom"] = ordered_json::array();
            for (int state : t.exceptFrom) except.push_back(stateName(state));
        }
        ordered_json& conditions = entry["conditions"] = ordered_json::array();
        for (const Controller::Condition& condition : t.conditions)
            conditions.push_back(WriteCondition(c, condition));
        transitions.push_back(std::move(entry));
    }
    return Json::Dump(root);
}

}  // namespace
}  // namespace qm::fuzz

// Parses the input, writes the controller, parses that text and writes it again. The two written
// texts are compared, and not the first with the input, because an accepted input may differ in
// spacing or key order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Parse(fuzz::Text(data, size), "fuzz");
    // A refused input is a normal outcome, since the property speaks only of accepted controllers.
    if (!controller) return 0;
    const std::string written = fuzz::Write(*controller);
    const std::shared_ptr<const AnimatorController> again = AnimatorController::Parse(written, "written");
    // The writer's own text has to be accepted, and the next line dereferences the result.
    QM_FUZZ_CHECK(again != nullptr);
    QM_FUZZ_CHECK(fuzz::Write(*again) == written);
    return 0;
}
