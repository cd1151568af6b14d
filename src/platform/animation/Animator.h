#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace qm {

class AnimationSystem;

/// Where an Animator's playback stands, for drawing and for game code.
struct AnimatorStateInfo {
    std::string_view name;  // empty without a controller
    float length = 0.0f;    // clip seconds at speed 1
    float normalizedTime =
        0.0f;            // 0 at entry, 1 per clip played; loops add up (2.25 = a quarter into loop 3)
    float phase = 0.0f;  // where the pose is in the clip, [0, 1]: wrapped when looping, held at 1 otherwise
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// What a pose shows this frame: the current state at its phase, faded in
/// over the state it left (weight 1: the current state alone).
struct AnimatorBlend {
    int state = -1;          // index into the controller's states, -1 without one
    float phase = 0.0f;      // [0, 1], as AnimatorStateInfo::phase
    int fromState = -1;      // the state fading out, or -1
    float fromPhase = 0.0f;  // where it was left, held while it fades
    float weight = 1.0f;     // of the current state, [0, 1]
};

/// Plays an AnimatorController on its object: keeps the parameter values,
/// moves between states, and sends the clips' events to handlers that the
/// object's own components register.
///
/// The AnimationSystem evaluates every enabled Animator once per frame, after
/// Update and the coroutines (frame phase 5), so parameters set in Update act
/// in the same frame. Without an AnimationSystem in the engine nothing
/// animates; that is logged when the Animator is enabled.
///
/// Events. A receiving component registers in its Awake or Start:
///
///     animator->AddEventListener("StartAttack", this, [this] { StartAttack(); });
///
/// The listener is keyed by the receiver's handle: a destroyed receiver is
/// never called, registering the same (event, receiver) again replaces the
/// handler, and a clone of the object starts with no listeners (its own
/// components register again in their Awake). Handlers may set parameters,
/// register or remove listeners, disable the Animator or destroy the object;
/// evaluation stops at once when the Animator is gone or disabled. Receivers
/// are called whether or not they are enabled, as long as they exist.
///
/// A clone copies the controller and the speed; parameters, state and
/// listeners start fresh. Disabling keeps the state (a dead fighter's pose
/// survives being hidden).
class Animator : public Component {
public:
    using EventHandler = std::function<void()>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator& other);
    ~Animator() override;

    /// Plays `controller` from its default state with default parameter values.
    /// nullptr leaves the Animator idle.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. A name the controller does not declare, or one of another
    // type, is logged once per name and otherwise ignored (getters give false / 0).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Playback factor over every state's own speed (1 = as authored; negative
    /// and non-finite values play as 0).
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }

    /// Jumps to `stateName` at `normalizedTime` (no transition, and no events
    /// before that time). An unknown state is logged and nothing changes.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    /// The current state's name, or an empty string without a controller.
    const std::string& currentStateName() const;
    AnimatorStateInfo GetCurrentStateInfo() const;
    /// The current state and the one it is cross-fading from (transitions
    /// fade for their "duration"; Play and a new controller cut at once).
    AnimatorBlend GetBlend() const;

    void AddEventListener(std::string_view eventName, const Component* receiver, EventHandler handler);
    void RemoveEventListener(std::string_view eventName, const Component* receiver);
    void RemoveEventListeners(const Component* receiver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Listener {
        std::string eventName;
        HandleId receiver;  // null once removed
        EventHandler handler;
    };

    // A point on the current state's timeline: its normalised position, then
    // events before transitions, then file order, so simultaneous points are
    // taken in a fixed order and none is taken twice.
    struct Cursor {
        double position = 0.0;
        int rank = -1;  // -1: nothing at `position` taken yet
        bool operator<(const Cursor& o) const {
            return position < o.position || (position == o.position && rank < o.rank);
        }
        bool operator<=(const Cursor& o) const { return !(o < *this); }
    };

    /// One frame of playback; called by the AnimationSystem.
    void Evaluate(float deltaSeconds);
    /// Takes the first transition whose conditions hold without waiting for
    /// playback; false when none does.
    bool TakeImmediateTransition();
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void TakeTransition(const AnimatorController::Transition& transition);
    void Enter(int state, double position);
    float EffectiveSpeed(const AnimatorController::State& state) const;
    /// Where the pose of `state` is at cursor `position`: wrapped or held.
    float PhaseOf(int state, double position) const;
    /// Fires `eventName`; false when the Animator stopped (destroyed, disabled,
    /// or its controller or state changed by a handler).
    bool Fire(const std::string& eventName);
    bool StillPlaying(std::uint32_t stamp) const;

    void ResetRuntime();
    int ParameterFor(std::string_view name, AnimatorController::ParameterType type) const;
    /// Sets parameter `index`; a change a condition reads unsettles the state.
    void SetValue(int index, float value);
    /// Logs `message` unless a line with `key` was logged before.
    void ReportOnce(const std::string& key, const std::string& message,
                    LogLevel level = LogLevel::Error) const;
    std::string Describe() const;

    // Settings, copied by clones.
    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;

    // Runtime, fresh in every clone.
    // Per controller parameter; bools and triggers 0 or 1. The first ones live
    // in the Animator itself: game code sets them every frame, and a list of
    // their own would be one more trip to memory per fighter each time.
    struct Values {
        static constexpr std::size_t kInline = 16;
        std::array<float, kInline> first{};
        std::vector<float> rest;
        float& operator[](std::size_t i) { return i < kInline ? first[i] : rest[i - kInline]; }
        float operator[](std::size_t i) const { return i < kInline ? first[i] : rest[i - kInline]; }
        void Clear() { rest.clear(); }
        void Set(std::size_t i, float value) {
            if (i >= kInline) rest.resize(i - kInline + 1);
            (*this)[i] = value;
        }
    };
    Values values_;
    int state_ = -1;
    Cursor cursor_;
    int fadeFrom_ = -1;  // state being faded out, or -1
    float fadeFromPhase_ = 0.0f;
    float fadeElapsed_ = 0.0f;   // seconds
    float fadeDuration_ = 0.0f;  // seconds
    std::uint32_t stamp_ = 0;    // bumped when the state or controller is changed from outside playback
    // No transition can leave the state without playback until a parameter a
    // condition reads, the state or the controller changes: most frames of
    // most fighters, which then skip looking.
    bool settled_ = false;
    std::vector<Listener> listeners_;
    bool listenersDirty_ = false;
    mutable std::vector<std::string> reported_;
    AnimationSystem* system_ = nullptr;  // the one whose list holds this while enabled
    int systemSlot_ = -1;                // index in that list
};

}  // namespace qm
