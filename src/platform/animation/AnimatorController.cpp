/*
 * Turns JSON text into a read-only animator controller: parameters, states with their timed
 * events, and transitions between states. Load() fetches a resource's text and hands it to
 * Parse(), which runs a one-use reader over it. The reader fills the controller section by
 * section, replacing names with indexes as it goes, so a section can refer just to what earlier
 * ones have stored. Faults are logged and remembered in one flag while reading carries on, and the
 * flag decides at the end whether the caller gets the controller or nullptr. Lookup lists built
 * along the way spare playback from searching the transitions.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace qm {

using nlohmann::ordered_json;

namespace {

// Compared exactly with a transition's "from", and refused as the name of a state, so the word has
// one meaning in the file.
constexpr std::string_view kAnyStateName = "AnyState";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Messages count entries from one: index 0 is reported as "parameter 1" or "state 1".
std::string Ordinal(std::size_t index) { return std::to_string(index + 1); }

// ordered_json looks keys up by std::string only.
bool Has(const ordered_json& object, std::string_view key) {
    // Presence alone counts. A key whose value is null is found too, so it goes on to the typed
    // getter and does not quietly take the default.
    return object.find(std::string(key)) != object.end();
}

}  // namespace

// Reads one definition, logging every fault it finds (not just the first) so a
// designer fixes a file in one pass; any fault rejects the whole controller,
// because a half-read state machine would play the wrong animations silently.
class AnimatorControllerReader {
public:
    // The source name is stored before anything is read because the log messages quote it through
    // source(). The member initialiser has already created controller_ by the time this body runs.
    explicit AnimatorControllerReader(std::string_view source) { controller_->source_ = std::string(source); }

    // The order of the sections matters. States look up their "speedParameter" among the
    // parameters, and the default state and the transitions look up states by name, so moving a
    // section earlier would report declared names as missing. Call it once per reader, since the
    // sections append to the same controller.
    std::shared_ptr<const AnimatorController> Read(std::string_view text) {
        std::optional<ordered_json> root = Json::Parse(text, source());
        if (!root) {
            // Nothing has cleared ok_ at this point, so going through Finish() would hand out an
            // empty controller; nullptr has to be returned directly.
            Log::Error("AnimatorController " + Quoted(source()) + " is rejected: it is not valid JSON");
            return nullptr;
        }
        // The section readers look up keys on the root, so a document that is, say, an array at
        // the top stops here. Fail() has cleared ok_, which makes Finish() return nullptr.
        if (!root->is_object()) {
            Fail("the document", "expected one JSON object, found " + std::string(root->type_name()));
            return Finish();
        }
        WarnUnknownKeys(*root, {"parameters", "defaultState", "states", "transitions"}, "the document");
        ReadParameters(*root);
        ReadStates(*root);
        ReadDefaultState(*root);
        ReadTransitions(*root);
        return Finish();
    }

private:
    const std::string& source() const { return controller_->source_; }

    // Records the fault and returns normally, so each caller decides whether to skip the entry or
    // keep reading it for further faults. Whatever is stored after a fault no longer matters for
    // playback, because Finish() will not release the controller.
    void Fail(std::string_view where, std::string_view what) {
        ok_ = false;
        Log::Error("AnimatorController " + Quoted(source()) + ", " + std::string(where) + ": " +
                   std::string(what));
    }

    // The one place where a controller leaves the reader. It goes out as a pointer to const, and
    // Parse() drops the reader straight afterwards, so no writer remains once callers share it.
    std::shared_ptr<const AnimatorController> Finish() {
        if (ok_) return controller_;
        Log::Error("AnimatorController " + Quoted(source()) + " is rejected; fix the faults above");
        return nullptr;
    }

    // A misspelt key would otherwise fall back to a default without a word.
    void WarnUnknownKeys(const ordered_json& object, std::initializer_list<std::string_view> known,
                         std::string_view where) {
        for (const auto& [key, value] : object.items()) {
            // An unknown key is just a warning: ok_ stays as it is, and a file with extra keys
            // still loads.
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Log::Warning("AnimatorController " + Quoted(source()) + ", " + std::string(where) +
                             ": unknown key " + Quoted(key) + " is ignored");
            }
        }
    }

    // Json's getters log a wrong kind themselves; these add "absent is an
    // error" for required members and keep the fault flag.
    std::string Context(std::string_view where) const { return source() + ", " + std::string(where); }

    // Gives nullopt both when the key is missing and when its value has the wrong kind, with ok_
    // cleared either way. An empty string counts as a value, so callers for which a name must not
    // be empty check that themselves.
    std::optional<std::string> RequiredString(const ordered_json& object, std::string_view key,
                                              std::string_view where) {
        if (!Has(object, key)) {
            Fail(where, "the key " + Quoted(key) + " is missing");
            return std::nullopt;
        }
        std::optional<std::string> value = Json::GetString(object, key, Context(where));
        // The getter has already logged the wrong kind; calling Fail() here would report the same
        // fault twice.
        if (!value) ok_ = false;
        return value;
    }

    // Does not test for the key itself: callers check Has() first, so that they can choose between
    // a default and their own message for a missing key.
    std::optional<float> Number(const ordered_json& object, std::string_view key, std::string_view where) {
        std::optional<float> value = Json::GetFloat(object, key, Context(where));
        if (!value) ok_ = false;
        return value;
    }

    // An absent key gives `fallback` without a fault. A value of the wrong kind gives `fallback`
    // too but clears ok_, which lets the caller read on without a special case.
    bool OptionalBool(const ordered_json& object, std::string_view key, std::string_view where,
                      bool fallback) {
        if (!Has(object, key)) return fallback;
        std::optional<bool> value = Json::GetBool(object, key, Context(where));
        if (!value) ok_ = false;
        return value.value_or(fallback);
    }

    // nullptr means that there is nothing to iterate, whether the key is absent or holds something
    // else. `required` decides just whether absence is a fault; a value of the wrong kind is one
    // in both cases.
    const ordered_json* Array(const ordered_json& object, std::string_view key, std::string_view where,
                              bool required) {
        if (!Has(object, key)) {
            if (required) Fail(where, "the key " + Quoted(key) + " is missing");
            return nullptr;
        }
        const ordered_json* array = Json::GetArray(object, key, Context(where));
        if (!array) ok_ = false;
        return array;
    }

    // Returns -1 after logging when the name is unknown, so the result must be checked before it
    // is used as an index into parameters_.
    int ParameterNamed(std::string_view name, std::string_view where) {
        const int index = controller_->FindParameter(name);
        if (index < 0) Fail(where, "the parameter " + Quoted(name) + " is not declared under \"parameters\"");
        return index;
    }

    // Like ParameterNamed(), gives -1 for an unknown name. It sees the states stored so far, which
    // is why it is called after ReadStates() has finished.
    int StateNamed(std::string_view name, std::string_view where) {
        const int index = controller_->FindState(name);
        if (index < 0) Fail(where, "the state " + Quoted(name) + " is not declared under \"states\"");
        return index;
    }

    void ReadParameters(const ordered_json& root) {
        const ordered_json* list = Array(root, "parameters", "the document", true);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& entry = (*list)[i];
            std::string where = "parameter " + Ordinal(i);
            if (!entry.is_object()) {
                Fail(where, "expected an object");
                continue;
            }
            std::optional<std::string> name = RequiredString(entry, "name", where);
            std::optional<std::string> type = RequiredString(entry, "type", where);
            // Both keys are read before this test so that an entry lacking name and type gets both
            // faults logged in one run.
            if (!name || !type) continue;
            where += " " + Quoted(*name);
            WarnUnknownKeys(entry, {"name", "type", "default"}, where);
            if (name->empty()) Fail(where, "the name is empty");
            // Must come before the push_back below, or the entry would find itself. Lookups return
            // the first match, so a second parameter of the same name could not be reached by
            // name.
            if (controller_->FindParameter(*name) >= 0) Fail(where, "the name is declared twice");

            AnimatorController::Parameter parameter;
            parameter.name = *name;
            if (*type == "trigger") {
                parameter.type = AnimatorController::ParameterType::Trigger;
                if (Has(entry, "default")) Fail(where, "a trigger has no default; it starts unset");
            } else if (*type == "bool") {
                parameter.type = AnimatorController::ParameterType::Bool;
                // Parameter values are floats whatever their type: true is stored as 1 and false
                // as 0, the same form the Animator keeps at run time.
                parameter.defaultValue = OptionalBool(entry, "default", where, false) ? 1.0f : 0.0f;
            } else if (*type == "float") {
                parameter.type = AnimatorController::ParameterType::Float;
                if (Has(entry, "default"))
                    parameter.defaultValue = Number(entry, "default", where).value_or(0.0f);
            } else {
                Fail(where, "the type " + Quoted(*type) + " is not one of \"trigger\", \"bool\", \"float\"");
            }
            // Stored even when a fault was logged for it, so that later references to the name
            // resolve and do not add misleading "not declared" messages. The position in this list
            // is the index that conditions and speed parameters keep.
            controller_->parameters_.push_back(std::move(parameter));
        }
    }

    void ReadStates(const ordered_json& root) {
        const ordered_json* list = Array(root, "states", "the document", true);
        if (!list) return;
        if (list->empty()) Fail("the document", "\"states\" is empty; a controller needs at least one state");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& entry = (*list)[i];
            std::string where = "state " + Ordinal(i);
            if (!entry.is_object()) {
                Fail(where, "expected an object");
                continue;
            }
            std::optional<std::string> name = RequiredString(entry, "name", where);
            if (!name) continue;
            where += " " + Quoted(*name);
            WarnUnknownKeys(entry, {"name", "length", "loop", "speed", "speedParameter", "clip", "events"},
                            where);
            if (name->empty()) Fail(where, "the name is empty");
            // ReadTransitions() tests "from" for this word before looking up states, so a state
            // with this name could never be the source of its own transitions.
            if (*name == kAnyStateName)
                Fail(where, "\"AnyState\" is reserved for transitions from any state");
            if (controller_->FindState(*name) >= 0) Fail(where, "the name is declared twice");

            AnimatorController::State state;
            state.name = *name;
            // The clip takes the state's name unless a "clip" key replaces it below: a state "Run"
            // without the key uses the clip "Run".
            state.clip = *name;
            if (Has(entry, "clip")) {
                if (std::optional<std::string> clip = RequiredString(entry, "clip", where)) {
                    if (clip->empty()) Fail(where, "'clip' is empty");
                    state.clip = *clip;
                }
            }
            if (!Has(entry, "length")) {
                Fail(where, "the key 'length' (clip seconds) is missing");
            } else if (std::optional<float> length = Number(entry, "length", where)) {
                // Written as a negated comparison so that NaN, for which every ordering is false,
                // is refused along with zero and negative lengths. The second test refuses
                // infinity.
                if (!(*length > 0.0f) || !std::isfinite(*length))
                    Fail(where, "'length' must be a positive number of seconds");
                else
                    state.length = *length;
            }
            state.loop = OptionalBool(entry, "loop", where, false);
            if (Has(entry, "speed")) {
                if (std::optional<float> speed = Number(entry, "speed", where)) {
                    // Zero is allowed and only values below it are faults, unlike 'length', which
                    // has to be above zero.
                    if (!(*speed >= 0.0f))
                        Fail(where, "'speed' must not be negative");
                    else
                        state.speed = *speed;
                }
            }
            if (Has(entry, "speedParameter")) {
                if (std::optional<std::string> parameter = RequiredString(entry, "speedParameter", where)) {
                    const int index = ParameterNamed(*parameter, where);
                    // The index is tested first because -1 cast to size_t would read far outside
                    // parameters_. An undeclared name has already been logged by ParameterNamed(),
                    // so it needs no second message here.
                    if (index >= 0 && controller_->parameters_[static_cast<std::size_t>(index)].type !=
                                          AnimatorController::ParameterType::Float) {
                        Fail(where, "'speedParameter' " + Quoted(*parameter) + " must be a float parameter");
                    }
                    state.speedParameter = index;
                }
            }
            ReadEvents(entry, where, state);
            controller_->states_.push_back(std::move(state));
        }
    }

    // Appends the valid events of one state and leaves them ordered by time. A missing "events"
    // key simply means a state without events.
    void ReadEvents(const ordered_json& stateEntry, const std::string& stateWhere,
                    AnimatorController::State& state) {
        const ordered_json* list = Array(stateEntry, "events", stateWhere, false);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& entry = (*list)[i];
            const std::string where = stateWhere + ", event " + Ordinal(i);
            if (!entry.is_object()) {
                Fail(where, "expected an object");
                continue;
            }
            WarnUnknownKeys(entry, {"time", "name"}, where);
            std::optional<std::string> name = RequiredString(entry, "name", where);
            if (name && name->empty()) Fail(where, "the name is empty");
            if (!Has(entry, "time")) {
                Fail(where, "the key 'time' (normalised clip time) is missing");
                continue;
            }
            std::optional<float> time = Number(entry, "time", where);
            // Both ends are included, so an event may sit on the first or the last instant of the
            // clip. Times are fractions of the clip: 0.5 in a clip of 2 seconds is 1 second in at
            // speed 1.
            if (time && !(*time >= 0.0f && *time <= 1.0f))
                Fail(where, "'time' must be in [0, 1] of the clip");
            if (name && time) state.events.push_back({*time, *name});
        }
        // The sort is stable so that events at the same time keep their file order. For example A
        // at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }

    void ReadDefaultState(const ordered_json& root) {
        // Without the key, defaultState_ keeps the value the controller was created with.
        if (!Has(root, "defaultState")) return;
        if (std::optional<std::string> name = RequiredString(root, "defaultState", "the document")) {
            const int index = StateNamed(*name, "\"defaultState\"");
            if (index >= 0) controller_->defaultState_ = index;
        }
    }

    void ReadTransitions(const ordered_json& root) {
        // One list per state, so states_ must be complete by now. It is done before the early
        // return below, so a file without transitions still has an empty list for each state.
        controller_->fromState_.assign(controller_->states_.size(), {});
        const ordered_json* list = Array(root, "transitions", "the document", false);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& entry = (*list)[i];
            std::string where = "transition " + Ordinal(i);
            if (!entry.is_object()) {
                Fail(where, "expected an object");
                continue;
            }
            std::optional<std::string> from = RequiredString(entry, "from", where);
            std::optional<std::string> to = RequiredString(entry, "to", where);
            if (!from || !to) continue;
            where += " (" + *from + " -> " + *to + ")";
            WarnUnknownKeys(
                entry,
                {"from", "to", "exitTime", "duration", "conditions", "canTransitionToSelf", "exceptFrom"},
                where);

            AnimatorController::Transition transition;
            const bool fromAny = *from == kAnyStateName;
            // StateNamed() is skipped for "AnyState", which is not a declared state and would be
            // logged as unknown.
            transition.from = fromAny ? AnimatorController::kAnyState : StateNamed(*from, where);
            transition.to = StateNamed(*to, where);
            if (Has(entry, "exitTime")) {
                if (std::optional<float> exitTime = Number(entry, "exitTime", where)) {
                    // An exit time is a point on the clip of the state being left, and a
                    // transition from any state has no single such clip.
                    if (fromAny) Fail(where, "an AnyState transition has no clip to take an exit time from");
                    if (!(*exitTime >= 0.0f) || !std::isfinite(*exitTime))
                        Fail(where, "'exitTime' must not be negative");
                    transition.hasExitTime = true;
                    transition.exitTime = *exitTime;
                }
            }
            if (Has(entry, "duration")) {
                if (std::optional<float> duration = Number(entry, "duration", where)) {
                    if (!(*duration >= 0.0f) || !std::isfinite(*duration))
                        Fail(where, "'duration' (cross-fade seconds) must not be negative");
                    else
                        transition.duration = *duration;
                }
            }
            if (Has(entry, "canTransitionToSelf") || Has(entry, "exceptFrom")) {
                if (!fromAny)
                    Fail(where, "'canTransitionToSelf' and 'exceptFrom' apply to AnyState transitions only");
            }
            // Read even when the check above has logged a fault, so a value of the wrong kind is
            // reported in the same run.
            transition.canTransitionToSelf = OptionalBool(entry, "canTransitionToSelf", where, false);
            if (const ordered_json* except = Array(entry, "exceptFrom", where, false)) {
                for (const ordered_json& name : *except) {
                    // The kind must be checked before get<std::string>(), which throws on any
                    // other kind of JSON value.
                    if (!name.is_string()) {
                        Fail(where, "'exceptFrom' lists state names");
                        continue;
                    }
                    const int index = StateNamed(name.get<std::string>(), where + ", exceptFrom");
                    if (index >= 0) transition.exceptFrom.push_back(index);
                }
            }
            ReadConditions(entry, where, transition);
            // When the "conditions" key is present, ReadConditions() has already reported an empty
            // or broken list; testing for the key here keeps one mistake from being logged as two.
            if (!transition.hasExitTime && transition.conditions.empty() && !Has(entry, "conditions")) {
                Fail(where, "it has neither an exit time nor conditions, so it would fire on every frame");
            }

            // Taken before the push_back below, so it is the position this transition is about to
            // get. The lists hold indexes and stay in file order. With Idle -> Run, AnyState ->
            // Hit, Run -> Idle, anyState_ is {1}, the list of Idle is {0} and the list of Run is
            // {2}.
            const int index = static_cast<int>(controller_->transitions_.size());
            if (transition.from == AnimatorController::kAnyState) {
                controller_->anyState_.push_back(index);
            } else if (transition.from >= 0) {
                controller_->fromState_[static_cast<std::size_t>(transition.from)].push_back(index);
            }
            controller_->transitions_.push_back(std::move(transition));
        }
        // Has to follow the loop, since it reads the finished transitions_ and anyState_.
        IndexAnyStateTransitions();
    }

    // Which any-state transitions each state may take: every animator asks
    // this every frame, and the answer is the controller's alone.
    void IndexAnyStateTransitions() {
        // Works from states_, parameters_, transitions_ and anyState_, so all four must be
        // complete. For example, with the states Idle, Hit and Dead, an AnyState -> Hit transition
        // that has "exceptFrom" Dead and may not go to itself is listed under Idle alone: Hit is
        // dropped by the first test and Dead by the second.
        AnimatorController& c = *controller_;
        c.anyStateFrom_.assign(c.states_.size(), {});
        for (std::size_t state = 0; state < c.states_.size(); ++state) {
            const int s = static_cast<int>(state);
            for (int index : c.anyState_) {
                const AnimatorController::Transition& t = c.transitions_[static_cast<std::size_t>(index)];
                if (t.to == s && !t.canTransitionToSelf) continue;
                if (std::find(t.exceptFrom.begin(), t.exceptFrom.end(), s) != t.exceptFrom.end()) continue;
                c.anyStateFrom_[state].push_back(index);
            }
        }
        // Marks the parameters that at least one condition reads. A parameter used just as a
        // "speedParameter" stays false, since changing it cannot make a condition hold.
        c.inConditions_.assign(c.parameters_.size(), false);
        for (const AnimatorController::Transition& t : c.transitions_) {
            // The index needs no check here: ReadConditions() stores a condition only after its
            // parameter has been found.
            for (const AnimatorController::Condition& condition : t.conditions)
                c.inConditions_[static_cast<std::size_t>(condition.parameter)] = true;
        }
    }

    // Appends the conditions that could be resolved to `transition`. The caller must have read
    // "exitTime" already, because hasExitTime decides whether an empty list is acceptable.
    void ReadConditions(const ordered_json& entry, const std::string& transitionWhere,
                        AnimatorController::Transition& transition) {
        const ordered_json* list = Array(entry, "conditions", transitionWhere, false);
        if (!list) return;
        // With an exit time an empty list is fine: the transition then depends on playback
        // position alone.
        if (list->empty() && !transition.hasExitTime) {
            Fail(transitionWhere, "an empty condition list without an exit time would fire on every frame");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& condition = (*list)[i];
            const std::string where = transitionWhere + ", condition " + Ordinal(i);
            if (!condition.is_object()) {
                Fail(where, "expected an object");
                continue;
            }
            using Type = AnimatorController::ParameterType;
            using Kind = AnimatorController::ConditionKind;
            const bool isTrigger = Has(condition, "trigger");
            const bool isBool = Has(condition, "bool");
            const bool isFloat = Has(condition, "float");
            // Adds the three flags as 0 or 1, so a condition naming no parameter gives 0, one with
            // both 'trigger' and 'bool' gives 2, and both are refused.
            if (static_cast<int>(isTrigger) + static_cast<int>(isBool) + static_cast<int>(isFloat) != 1) {
                Fail(where,
                     "expected exactly one of the keys 'trigger', 'bool', 'float' naming the parameter");
                continue;
            }
            const std::string_view key = isTrigger ? "trigger" : isBool ? "bool" : "float";
            const Type expected = isTrigger ? Type::Trigger : isBool ? Type::Bool : Type::Float;
            std::optional<std::string> name = RequiredString(condition, key, where);
            if (!name) continue;
            const int parameter = ParameterNamed(*name, where);
            if (parameter < 0) continue;
            // The key states which type the condition expects, and it must match the declaration:
            // {"bool": "Hit"} is a fault when "Hit" is declared as a trigger.
            if (controller_->parameters_[static_cast<std::size_t>(parameter)].type != expected) {
                Fail(where, "the parameter " + Quoted(*name) + " is not a " + std::string(key));
                continue;
            }

            AnimatorController::Condition result;
            result.parameter = parameter;
            if (isTrigger) {
                WarnUnknownKeys(condition, {"trigger"}, where);
                result.kind = Kind::TriggerSet;
            } else if (isBool) {
                WarnUnknownKeys(condition, {"bool", "is"}, where);
                if (!Has(condition, "is")) {
                    Fail(where, "a bool condition needs 'is': true or false");
                    continue;
                }
                // 'is' is known to be present, so the fallback applies just to a value of the
                // wrong kind, which has already cleared ok_.
                result.kind = OptionalBool(condition, "is", where, true) ? Kind::BoolTrue : Kind::BoolFalse;
            } else {
                WarnUnknownKeys(condition, {"float", "greater", "less"}, where);
                const bool greater = Has(condition, "greater");
                // Equal flags mean both keys or neither, and either way there is no single
                // comparison to make. A range takes two conditions, one with 'greater' and one
                // with 'less'.
                if (greater == Has(condition, "less")) {
                    Fail(where, "a float condition needs exactly one of 'greater' or 'less'");
                    continue;
                }
                result.kind = greater ? Kind::FloatGreater : Kind::FloatLess;
                // The chosen key is present thanks to the test above, as Number() expects. For
                // example {"float": "Pace", "greater": 0.1} is stored as FloatGreater with the
                // threshold 0.1.
                std::optional<float> threshold = Number(condition, greater ? "greater" : "less", where);
                if (!threshold) continue;
                result.threshold = *threshold;
            }
            transition.conditions.push_back(result);
        }
    }

    std::shared_ptr<AnimatorController> controller_ = std::make_shared<AnimatorController>();
    // Goes from true to false and never back, so a single fault anywhere rejects the controller,
    // however much was read correctly after it.
    bool ok_ = true;
};

// Returns nullptr when the resource cannot be read or its text is rejected; both cases are logged.
// The path also serves as the source name in the messages that Parse() logs.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("AnimatorController " + Quoted(resourcePath) +
                   " is rejected: the resource cannot be read");
        return nullptr;
    }
    return Parse(*text, resourcePath);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    std::string_view source) {
    // A fresh reader for each call keeps the fault flag and the half-built controller of one text
    // away from the next.
    return AnimatorControllerReader(source).Read(text);
}

// Linear search by exact, case-sensitive name; -1 when there is none. The reader also calls it
// while parameters_ is still growing, to spot names declared twice.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Same contract as FindParameter(): the index into states_, or -1. These indexes are what
// transitions and the default state store in place of names.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qm
