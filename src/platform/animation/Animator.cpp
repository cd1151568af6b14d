/*
 * Plays an AnimatorController: it keeps the parameter values, the current state and a cursor made
 * of a position in clip lengths and a rank. The setters only store values; Evaluate takes the
 * transitions these open and then walks the events and exit times the frame covers, calling
 * listeners through Fire. Play and ResetRuntime raise stamp_, by which a walk in progress learns
 * that its state is gone. settled_ remembers that no immediate transition is open, so code that
 * could change that answer must clear it. OnEnable and OnDisable join and leave the
 * AnimationSystem that drives Evaluate.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

using Type = AnimatorController::ParameterType;

// Simultaneous points on a timeline: every event before any transition, so
// "EndAttack" at 1.0 is heard before the exit transition at 1.0 leaves.
constexpr int kTransitionRank = 1 << 20;
// A frame that chains more transitions than this is a loop in the controller
// (two states whose conditions send each other back and forth).
constexpr int kMaxTransitionsPerFrame = 16;
// A frame longer than this many loops of a clip (a stall, a tiny clip) plays
// only the last ones; firing thousands of events in one frame helps no one.
constexpr double kMaxLoopsPerFrame = 64.0;

std::string_view TypeName(Type type) {
    switch (type) {
        case Type::Trigger:
            return "trigger";
        case Type::Bool:
            return "bool";
        case Type::Float:
            return "float";
    }
    return "parameter";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    ResetRuntime();
}

// A copy shares the controller and the speed but starts in the default state; listeners and the
// list of reported complaints are not copied.
Animator::Animator(const Animator& other)
    : Component(other), controller_(other.controller_), speed_(other.speed_) {
    ResetRuntime();
}

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The keys name parameters and events of the old controller; the new one gets to complain
    // afresh.
    reported_.clear();
    ResetRuntime();
}

void Animator::ResetRuntime() {
    values_.Clear();
    state_ = -1;
    cursor_ = {};
    fadeFrom_ = -1;
    ++stamp_;
    settled_ = false;
    // Without a controller state_ stays -1, which Evaluate and the getters take as nothing to
    // play.
    if (!controller_) return;
    const auto& parameters = controller_->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        values_.Set(i, parameters[i].type == Type::Trigger ? 0.0f : parameters[i].defaultValue);
    state_ = controller_->defaultState();
}

// ---- parameters ----

int Animator::ParameterFor(std::string_view name, Type type) const {
    // Parameters are set every frame by every fighter: the key of the
    // complaint is only made when there is one to make.
    const auto key = [name] { return "parameter " + std::string(name); };
    // The three complaints below share one key, so a name is reported once whatever goes wrong
    // with it. The -1 makes setters do nothing and getters answer false or 0.
    if (!controller_) {
        ReportOnce(key(), Describe() + " has no controller, so the parameter '" + std::string(name) +
                              "' is ignored");
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce(key(), Describe() + ": the controller has no parameter '" + std::string(name) +
                              "'; the call is ignored");
        return -1;
    }
    const Type actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        ReportOnce(key(), Describe() + ": the parameter '" + std::string(name) + "' is a " +
                              std::string(TypeName(actual)) + ", not a " + std::string(TypeName(type)) +
                              "; the call is ignored");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterFor(name, Type::Trigger); i >= 0) SetValue(i, 1.0f);
}

void Animator::ResetTrigger(std::string_view name) {
    // Withdraws a trigger that is still waiting for a transition to use it.
    if (int i = ParameterFor(name, Type::Trigger); i >= 0) SetValue(i, 0.0f);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterFor(name, Type::Bool); i >= 0) SetValue(i, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterFor(name, Type::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterFor(name, Type::Float); i >= 0) SetValue(i, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterFor(name, Type::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetValue(int index, float value) {
    float& stored = values_[static_cast<std::size_t>(index)];
    // NaN never equals itself: a float set to it always counts as a change.
    if (stored == value) return;
    stored = value;
    // Other parameters, such as one that only scales speed, cannot open a transition, so the
    // cached answer stands.
    if (controller_->InConditions(index)) settled_ = false;
}

// ---- state ----

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error(Describe() + ": Play asked for the state '" + std::string(stateName) +
                   "', which the controller does not have");
        return;
    }
    // Negative, NaN and infinite times start at 0. Times above 1 are kept: 2.5 is halfway through
    // the third loop of a looping state.
    Enter(index, std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0);
    // A jump has no fade, and an older fade would otherwise go on blending into the new state.
    fadeFrom_ = -1;
    ++stamp_;  // a walk in progress (Play from an event handler) stops here
}

const std::string& Animator::currentStateName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (!controller_ || state_ < 0) return kNone;
    return controller_->states()[static_cast<std::size_t>(state_)].name;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const AnimatorController::State& state = controller_->states()[static_cast<std::size_t>(state_)];
    info.name = state.name;
    info.length = state.length;
    info.loop = state.loop;
    // Whole loops stay in: at position 2.25 this reads 2.25, while `phase` reads 0.25 in a looping
    // state and 1 in one that does not loop.
    info.normalizedTime = static_cast<float>(cursor_.position);
    info.phase = state.loop ? static_cast<float>(cursor_.position - std::floor(cursor_.position))
                            : static_cast<float>(std::min(cursor_.position, 1.0));
    return info;
}

float Animator::PhaseOf(int state, double position) const {
    const AnimatorController::State& s = controller_->states()[static_cast<std::size_t>(state)];
    return s.loop ? static_cast<float>(position - std::floor(position))
                  : static_cast<float>(std::clamp(position, 0.0, 1.0));
}

AnimatorBlend Animator::GetBlend() const {
    AnimatorBlend blend;
    if (!controller_ || state_ < 0) return blend;
    blend.state = state_;
    blend.phase = PhaseOf(state_, cursor_.position);
    // A fade of zero duration fails this test, which also keeps the division below from dividing
    // by zero.
    if (fadeFrom_ >= 0 && fadeElapsed_ < fadeDuration_) {
        blend.fromState = fadeFrom_;
        // The state being left stays frozen at the phase it had when the transition was taken;
        // only the weight moves, from 0 towards 1.
        blend.fromPhase = fadeFromPhase_;
        blend.weight = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    }
    return blend;
}

void Animator::Enter(int state, double position) {
    state_ = state;
    // Rank -1 sorts before every event, so an event exactly at the starting position still fires.
    // After Play at 0.5 an event at 0.5 is heard, but one at 0.3 is not until the next loop.
    cursor_ = {position, -1};
    settled_ = false;
}

float Animator::EffectiveSpeed(const AnimatorController::State& state) const {
    float speed = state.speed * speed_;
    if (state.speedParameter >= 0) speed *= values_[static_cast<std::size_t>(state.speedParameter)];
    // A zero, negative or non-finite product freezes the state. Playback never runs backwards, and
    // Evaluate relies on `end` not lying before the cursor.
    return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    using Kind = AnimatorController::ConditionKind;
    for (const AnimatorController::Condition& condition : transition.conditions) {
        const float value = values_[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.kind) {
            case Kind::TriggerSet:
            case Kind::BoolTrue:
                holds = value != 0.0f;
                break;
            case Kind::BoolFalse:
                holds = value == 0.0f;
                break;
            case Kind::FloatGreater:
                // Both float comparisons are strict: a value equal to the threshold meets neither,
                // and nor does NaN.
                holds = value > condition.threshold;
                break;
            case Kind::FloatLess:
                holds = value < condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    // A transition without conditions ends up here and holds whenever it is looked at.
    return true;
}

void Animator::TakeTransition(const AnimatorController::Transition& transition) {
    // The transition that uses a trigger consumes it; one fired while no
    // transition can use it waits, set, until one can.
    for (const AnimatorController::Condition& condition : transition.conditions) {
        if (condition.kind == AnimatorController::ConditionKind::TriggerSet) {
            values_[static_cast<std::size_t>(condition.parameter)] = 0.0f;
        }
    }
    // The pose fades from where the state was left; a fade still running
    // gives way to the new one.
    fadeFrom_ = state_;
    // Must be read before Enter below replaces the state and the cursor.
    fadeFromPhase_ = PhaseOf(state_, cursor_.position);
    fadeElapsed_ = 0.0f;
    fadeDuration_ = transition.duration;
    // Enter also clears settled_, so the new state's own transitions get looked at.
    Enter(transition.to, 0.0);
}

bool Animator::TakeImmediateTransition() {
    if (settled_) return false;
    const auto& transitions = controller_->transitions();
    // These come before the state's own transitions and win when both are open; within a list the
    // first that holds is taken.
    for (int index : controller_->AnyStateTransitionsFrom(state_)) {
        const AnimatorController::Transition& transition = transitions[static_cast<std::size_t>(index)];
        if (ConditionsHold(transition)) {
            TakeTransition(transition);
            return true;
        }
    }
    const AnimatorController::State& state = controller_->states()[static_cast<std::size_t>(state_)];
    for (int index : controller_->TransitionsFrom(state_)) {
        const AnimatorController::Transition& transition = transitions[static_cast<std::size_t>(index)];
        if (transition.hasExitTime) {
            // A transition that waits for an exit time met once (a clip that
            // does not loop, or a time beyond the first loop) stays open once
            // playback has passed it; one that recurs every loop is only taken
            // at its crossings, during playback.
            const bool recurs = state.loop && transition.exitTime < 1.0f;
            // With an exit time of 0.8 in a state that does not loop, the transition is passed
            // over at position 0.5 but open at 1.0, so a trigger set late still leaves the state.
            const Cursor point{static_cast<double>(transition.exitTime), kTransitionRank + index};
            if (recurs || cursor_ < point) continue;
        }
        if (ConditionsHold(transition)) {
            TakeTransition(transition);
            return true;
        }
    }
    // An exit time that playback passes is looked at as it is crossed, so
    // until something above changes the answer stays no.
    settled_ = true;
    return false;
}

// ---- playback ----

void Animator::Evaluate(float deltaSeconds) {
    if (!controller_ || state_ < 0) return;
    if (listenersDirty_) {
        // Fire walks the list by index and can only mark entries, so the erasing waits for the
        // next Evaluate.
        std::erase_if(listeners_,
                      [](const Listener& l) { return !l.handler || !Object::Resolve(l.receiver); });
        listenersDirty_ = false;
    }
    // A handler may swap the controller; the one being walked stays alive to the end of the walk.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    const std::uint32_t stamp = stamp_;
    // A negative or non-finite frame time counts as 0; transitions that are open are still taken.
    double budget =
        std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? static_cast<double>(deltaSeconds) : 0.0;
    if (fadeFrom_ >= 0) {
        // Only the Animator's own speed scales the fade, not the state's speed or its speed
        // parameter: 0.1 s at speed 2 moves the fade on by 0.2 s.
        fadeElapsed_ += static_cast<float>(budget) * std::max(speed_, 0.0f);
        // Written as a negation so that a NaN on either side ends the fade instead of keeping it
        // for good.
        if (!(fadeElapsed_ < fadeDuration_)) fadeFrom_ = -1;
    }
    int transitionsTaken = 0;
    // Counts immediate and exit-time transitions together over the whole call. The 17th is still
    // entered, then the frame ends there and its remaining time is dropped.
    const auto tooManyTransitions = [&] {
        if (++transitionsTaken <= kMaxTransitionsPerFrame) return false;
        ReportOnce("transition loop", Describe() + ": more than " + std::to_string(kMaxTransitionsPerFrame) +
                                          " transitions in one frame, now in state '" + currentStateName() +
                                          "'; the conditions send states back and forth");
        return true;
    };

    for (;;) {
        // Immediate transitions use up no time, and the state just entered may have one open as
        // well, so this repeats until none is.
        while (TakeImmediateTransition()) {
            if (tooManyTransitions()) return;
        }
        const AnimatorController::State& state = controller->states()[static_cast<std::size_t>(state_)];
        const double speed = static_cast<double>(EffectiveSpeed(state));
        const double length = static_cast<double>(state.length);
        // Positions count clip lengths, so the length must be above zero: 0.1 s at speed 2 in a
        // 0.5 s state moves the cursor by 0.1 * 2 / 0.5 = 0.4.
        const double end = cursor_.position + budget * speed / length;
        if (state.loop && end - cursor_.position > kMaxLoopsPerFrame) {
            ReportOnce("long frame", Describe() + ": one frame covered more than " +
                                         std::to_string(static_cast<int>(kMaxLoopsPerFrame)) + " loops of '" +
                                         state.name + "'; only the last ones fire their events");
            // For an `end` of 1000.5 the walk resumes at 936.5; the highest rank leaves out points
            // exactly there.
            cursor_ = {end - kMaxLoopsPerFrame, INT_MAX};
            settled_ = false;  // exit times skipped over are not crossed
        }

        bool left = false;
        for (;;) {
            // The earliest event or exit point after the cursor, up to `end`.
            Cursor next{end, INT_MAX};
            int eventIndex = -1;
            int transitionIndex = -1;
            // Accepts a point only if it lies after the cursor, not beyond `end`, and before the
            // best one so far; a true result tells the caller to note its index.
            const auto consider = [&](double offset, bool recurs, int rank) -> bool {
                Cursor point{offset, rank};
                if (recurs) {
                    // Begins near the cursor's own loop instead of counting from 0. For offset
                    // 0.25 and a cursor at 2.5, floor(2.25) = 2 gives 2.25, which has passed, so
                    // the step below moves on to 3.25. The lower bound of 0 serves a cursor that
                    // has not reached the offset in the first loop.
                    double loop = std::max(0.0, std::floor(cursor_.position - offset));
                    point.position = loop + offset;
                    while (point <= cursor_) point.position = ++loop + offset;
                } else if (point <= cursor_) {
                    return false;
                }
                if (point.position > end || !(point < next)) return false;
                next = point;
                return true;
            };
            for (std::size_t i = 0; i < state.events.size(); ++i) {
                if (consider(static_cast<double>(state.events[i].time), state.loop, static_cast<int>(i))) {
                    eventIndex = static_cast<int>(i);
                }
            }
            for (int index : controller->TransitionsFrom(state_)) {
                const AnimatorController::Transition& transition =
                    controller->transitions()[static_cast<std::size_t>(index)];
                if (!transition.hasExitTime) continue;
                const bool recurs = state.loop && transition.exitTime < 1.0f;
                if (consider(static_cast<double>(transition.exitTime), recurs, kTransitionRank + index)) {
                    transitionIndex = index;
                    // This exit lies before the event found so far, so that event must not fire
                    // now. At equal positions the ranks keep the event first and this line is not
                    // reached.
                    eventIndex = -1;
                }
            }
            if (next.rank == INT_MAX) break;  // nothing left before `end`

            // Moved before the point is handled, so each point is met once and a handler that asks
            // for the state's time gets the moment of its event.
            cursor_ = next;
            if (next.rank < kTransitionRank) {
                // After a failure the state, the controller or the object itself may have changed,
                // so the walk stops without touching the cursor again.
                if (!Fire(state.events[static_cast<std::size_t>(eventIndex)].name) || !StillPlaying(stamp))
                    return;
                // A parameter the handler set counts at exit times crossed later in this walk; a
                // transition of this state without an exit time waits for the next Evaluate.
                continue;
            }
            const AnimatorController::Transition& transition =
                controller->transitions()[static_cast<std::size_t>(transitionIndex)];
            // The exit passes unused. A recurring one comes round in the next loop; one met once
            // is open to TakeImmediateTransition from now on.
            if (!ConditionsHold(transition)) continue;
            // Turns the distance not yet played back into seconds for the next state: with `end`
            // at 1.2, an exit at 1.0 and a 0.5 s state at speed 1, that is 0.2 * 0.5 / 1 = 0.1 s.
            // A frozen state can still meet an exit at its own position, and then there is no time
            // to pass on.
            budget = speed > 0.0 ? (end - next.position) * length / speed : 0.0;
            TakeTransition(transition);
            left = true;
            break;
        }
        if (!left) {
            // The highest rank marks points exactly at `end` as done, so the next frame does not
            // repeat them. A state that does not loop counts on past 1, which is how an exit time
            // of 2.0 is reached.
            cursor_ = {end, INT_MAX};
            return;
        }
        if (tooManyTransitions()) return;
    }
}

bool Animator::StillPlaying(std::uint32_t stamp) const {
    // A handler may destroy or disable this Animator, or change the stamp through Play or
    // SetController; any of these ends the walk.
    return IsAlive() && isActiveAndEnabled() && stamp_ == stamp;
}

// ---- events ----

bool Animator::Fire(const std::string& eventName) {
    const std::string firedName = eventName;  // the text may belong to a controller a handler replaces
    const std::uint32_t stamp = stamp_;
    bool heard = false;
    // Listeners added by a handler wait for the next firing; removed ones are
    // marked and dropped later, so indices hold during the walk.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (listeners_[i].eventName != firedName || !listeners_[i].handler) continue;
        // Receivers are held by handle, so one that no longer resolves is noticed here and its
        // handler is not called.
        if (!Object::Resolve(listeners_[i].receiver)) {
            listeners_[i].handler = nullptr;
            listenersDirty_ = true;
            continue;
        }
        heard = true;
        // A copy: the handler may replace or remove itself, or grow the list.
        const EventHandler handler = listeners_[i].handler;
        handler();
        // The listeners left in the list do not hear this event once a handler has moved the
        // Animator elsewhere.
        if (!StillPlaying(stamp)) return false;
    }
    if (!heard) {
        ReportOnce("event " + firedName,
                   Describe() + ": the event '" + firedName + "' of state '" + currentStateName() +
                       "' has no listener on this object",
                   LogLevel::Warning);
    }
    return true;
}

void Animator::AddEventListener(std::string_view eventName, const Component* receiver, EventHandler handler) {
    if (!receiver || !handler || eventName.empty()) {
        Log::Error(Describe() +
                   ": AddEventListener needs an event name, a receiving component and a handler");
        return;
    }
    if (&receiver->gameObject() != &gameObject()) {
        Log::Error(Describe() + ": AddEventListener for '" + std::string(eventName) +
                   "' from a component of '" + receiver->name() +
                   "'; animation events go to components of the Animator's own object");
        return;
    }
    // Looks only at the controller set now. The outcome is at most a warning, and the listener is
    // added either way, as SetController may bring one that fires the event.
    if (controller_) {
        bool fired = false;
        for (const auto& state : controller_->states()) {
            for (const auto& event : state.events) fired = fired || event.name == eventName;
        }
        if (!fired) {
            ReportOnce("unfired " + std::string(eventName),
                       Describe() + ": a listener for '" + std::string(eventName) +
                           "', which no state of the controller fires",
                       LogLevel::Warning);
        }
    }
    for (Listener& listener : listeners_) {
        // One handler per event and receiver: a second call replaces the first in its old place.
        // An entry already removed is not revived, so a handler that removes and adds itself again
        // goes to the end and waits for the next firing.
        if (listener.eventName == eventName && listener.receiver == receiver->handle() && listener.handler) {
            listener.handler = std::move(handler);
            return;
        }
    }
    listeners_.push_back({std::string(eventName), receiver->handle(), std::move(handler)});
}

void Animator::RemoveEventListener(std::string_view eventName, const Component* receiver) {
    if (!receiver) return;
    for (Listener& listener : listeners_) {
        if (listener.eventName == eventName && listener.receiver == receiver->handle()) {
            listener.handler = nullptr;
            listenersDirty_ = true;
        }
    }
}

void Animator::RemoveEventListeners(const Component* receiver) {
    if (!receiver) return;
    for (Listener& listener : listeners_) {
        if (listener.receiver == receiver->handle()) {
            // Fire skips entries without a handler, so the receiver hears nothing more, even of an
            // event being fired right now.
            listener.handler = nullptr;
            listenersDirty_ = true;
        }
    }
}

// ---- lifecycle ----

void Animator::OnEnable() {
    Engine* engine = Engine::Current();
    AnimationSystem* system = engine ? engine->GetSystem<AnimationSystem>() : nullptr;
    // The Animator stays unregistered, and only the next OnEnable looks for a system again.
    if (!system) {
        ReportOnce("no system", Describe() +
                                    ": the engine has no AnimationSystem, so nothing animates; add "
                                    "engine.AddSystem<AnimationSystem>() at start-up");
        return;
    }
    system->Register(*this);
}

void Animator::OnDisable() {
    // system_ is null when OnEnable found no system, and then there is nothing to leave.
    if (system_) system_->Unregister(*this);
}

// ---- log ----

void Animator::ReportOnce(const std::string& key, const std::string& message, LogLevel level) const {
    // Compares keys, not messages, so a repeat is caught even when its text names another state.
    // Const getters report too, which is why reported_ can change here.
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    Log::Write(level, message);
}

std::string Animator::Describe() const {
    std::string text = "Animator on '" + name() + "'";
    if (controller_) text += " (" + controller_->source() + ")";
    return text;
}

}  // namespace qm
