#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// An animation controller definition: the parameters, states, transitions and
/// clip events an Animator plays. It is data read from content/Animation/ and
/// shared read-only by every Animator that plays it (clones share it too).
///
/// File format (JSON, one object):
///
///     {
///       "parameters": [ {"name": "Attack", "type": "trigger"},
///                       {"name": "Move", "type": "bool", "default": false},
///                       {"name": "AttackSpeed", "type": "float", "default": 1} ],
///       "defaultState": "Idle",                      // optional: else the first state
///       "states": [ {"name": "Idle", "length": 2.0, "loop": true},
///                   {"name": "Attack", "length": 0.8, "speedParameter": "AttackSpeed",
///                    "events": [ {"time": 0.45, "name": "StartAttack"} ]} ],
///       "transitions": [
///         {"from": "Idle", "to": "Attack", "conditions": [ {"trigger": "Attack"} ]},
///         {"from": "Attack", "to": "Idle", "exitTime": 1.0},
///         {"from": "AnyState", "to": "Dead", "exceptFrom": ["Dead"], "conditions": [ {"trigger": "IsDead"}
///         ]} ]
///     }
///
/// State members: "length" seconds at speed 1 (> 0), "loop" (default false),
/// "speed" (>= 0, default 1), "speedParameter" (a float parameter that
/// multiplies the speed), "clip" (the model's animation clip it plays,
/// stretched to the state's length; default: the state's name), "events" at
/// normalised clip times in [0, 1]. A transition's "duration" is how long,
/// in seconds, the pose cross-fades from the state left (default 0.15).
/// Conditions: {"trigger": p}, {"bool": p, "is": true|false},
/// {"float": p, "greater": x} or {"float": p, "less": x}.
/// A transition with "exitTime" (normalised) may leave only once playback
/// reaches that time; one without it leaves as soon as its conditions hold.
/// "AnyState" transitions are checked before the current state's own, never
/// have an exit time, do not re-enter the state they lead to unless
/// "canTransitionToSelf" is true, and skip the states named in "exceptFrom".
class AnimatorController {
public:
    enum class ParameterType { Trigger, Bool, Float };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        float defaultValue = 0.0f;  // bools and triggers: 0 or 1
    };

    struct ClipEvent {
        float time = 0.0f;  // normalised clip time, [0, 1]
        std::string name;
    };

    struct State {
        std::string name;
        float length = 1.0f;      // seconds at speed 1
        float speed = 1.0f;       // playback factor
        int speedParameter = -1;  // index of a float parameter multiplying `speed`, or -1
        bool loop = false;
        std::string clip;               // the animation clip shown while the state plays
        std::vector<ClipEvent> events;  // sorted by time
    };

    enum class ConditionKind { TriggerSet, BoolTrue, BoolFalse, FloatGreater, FloatLess };

    struct Condition {
        ConditionKind kind = ConditionKind::TriggerSet;
        int parameter = 0;
        float threshold = 0.0f;  // float conditions only
    };

    static constexpr int kAnyState = -1;
    /// Seconds a transition's pose cross-fades unless it says otherwise.
    static constexpr float kDefaultCrossFade = 0.15f;

    struct Transition {
        int from = kAnyState;  // state index, or kAnyState
        int to = 0;
        bool hasExitTime = false;
        float exitTime = 0.0f;               // normalised; > 1 waits for later loops
        float duration = kDefaultCrossFade;  // seconds the pose fades from the state left
        bool canTransitionToSelf = false;    // any-state transitions only
        std::vector<int> exceptFrom;         // any-state transitions only
        std::vector<Condition> conditions;   // all must hold
    };

    /// Reads and checks "Animation/Fighter"-style resources. A missing file or a
    /// fault in it (bad JSON, an unknown parameter or state, a bad number) is
    /// logged with the resource path and the element, and gives nullptr.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
    /// The same checks on a text; `source` names it in the log.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view source);

    /// The resource path or source name it was read from.
    const std::string& source() const { return source_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    /// Every transition in file order.
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    /// Index of the named parameter or state, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    /// Indices into transitions(): the any-state ones, in file order.
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    /// Indices into transitions(): the any-state ones that may leave `state`
    /// (not excepting it, and not leading back into it unless allowed), in file order.
    const std::vector<int>& AnyStateTransitionsFrom(int state) const {
        return anyStateFrom_[static_cast<std::size_t>(state)];
    }
    /// Whether any transition's conditions read parameter `index`.
    bool InConditions(int index) const { return inConditions_[static_cast<std::size_t>(index)]; }
    /// Indices into transitions(): those leaving `state`, in file order.
    const std::vector<int>& TransitionsFrom(int state) const {
        return fromState_[static_cast<std::size_t>(state)];
    }

private:
    friend class AnimatorControllerReader;

    std::string source_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> anyStateFrom_;  // per state, worked out once when read
    std::vector<bool> inConditions_;              // per parameter
    std::vector<std::vector<int>> fromState_;
};

}  // namespace qm
