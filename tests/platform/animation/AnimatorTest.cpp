/*
 * Drives an Animator inside a headless engine and checks the state it reaches, the events its
 * listeners hear and the messages it logs. The fixture owns the world with its AnimationSystem and
 * builds fighters from the shared controller asset or a tiny looping ticker parsed from text; an
 * Ears component on the same object records the events. A test sets parameters, steps the world so
 * the system evaluates them, then reads the state name, time, event counts or log. Parameters take
 * effect only when a frame runs, so a check placed before the step would still see the old state.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// Listens to animation events the way game components do: it registers in
// its own Awake, and may act inside the callback.
class Ears : public Component {
public:
    // The names are only stored here; registration waits for Awake, when the Animator can be
    // looked up on the object.
    explicit Ears(std::vector<std::string> events) : events_(std::move(events)) {}

    // Events in the order they arrived, so tests can check sequence as well as count.
    std::vector<std::string> heard;
    // Runs inside the animator's own event dispatch, after the event is recorded. It may destroy
    // this Ears or its whole object.
    std::function<void(Ears&)> onEvent;

    int Count(std::string_view event) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), event));
    }

protected:
    // An object without an Animator registers nothing and reports nothing, so the Animator has to
    // be on the object before its Ears wakes.
    void Awake() override {
        Animator* animator = GetComponent<Animator>();
        if (!animator) return;
        for (const std::string& event : events_) {
            // Passing this as the receiver ties the handler to the component: destroying the Ears
            // ends its calls, and a second registration for the same event and receiver replaces
            // the first. The event name is captured by value, so the handler carries its own copy.
            animator->AddEventListener(event, this, [this, event] {
                // Recording comes before onEvent because the callback may destroy this Ears, after
                // which heard must not be touched.
                heard.push_back(event);
                if (onEvent) onEvent(*this);
            });
        }
    }

private:
    std::vector<std::string> events_;
};

// Presses attack on every frame, as a bot in reach does.
class AttackPresser : public Component {
protected:
    // Needs an Animator on the same object, as the result is not checked. A trigger set during a
    // swing stays pending, so the next swing begins as soon as a transition can use it.
    void Update() override { GetComponent<Animator>()->SetTrigger("Attack"); }
};

// One looping clip with a "Tick" event half way; the frame length decides how many loops a frame covers.
constexpr const char* kTicker = R"({
  "parameters": [{"name": "Stop", "type": "trigger"}],
  "states": [{"name": "Spin", "length": 0.1, "loop": true, "events": [{"time": 0.5, "name": "Tick"}]},
             {"name": "Rest", "length": 1}],
  "transitions": [{"from": "Spin", "to": "Rest", "conditions": [{"trigger": "Stop"}]}]
})";

// Shared fixture: each test gets a fresh world whose engine already runs the AnimationSystem, plus
// helpers that return an object together with its Animator and Ears.
class AnimatorTest : public ::testing::Test {
protected:
    // Without this system an Animator never leaves its first state, as AnimatorWithoutSystem at
    // the end shows.
    AnimatorTest() { world.engine.AddSystem<AnimationSystem>(); }

    // Plain pointers into the world, which owns the objects. They dangle once the object is
    // destroyed, so tests that destroy mid-frame hold a Ref instead.
    struct Fighter {
        GameObject* object;
        Animator* animator;
        Ears* ears;
    };

    // The Animator is added before the Ears, because Ears::Awake looks it up. A caller may pass
    // its own object, which the clone test uses to build a template.
    Fighter MakeFighter(GameObject* object = nullptr) {
        if (!object) object = world.Create("Fighter");
        auto* animator = object->AddComponent<Animator>(AnimatorController::Load("Animation/Fighter"));
        auto* ears = object->AddComponent<Ears>(std::vector<std::string>{"StartAttack", "EndAttack"});
        return {object, animator, ears};
    }

    // Spin loops every 0.1 s and ticks at its middle, so ticks fall at 0.05 s, 0.15 s, 0.25 s and
    // so on.
    Fighter MakeTicker() {
        GameObject* object = world.Create("Ticker");
        auto* animator = object->AddComponent<Animator>(AnimatorController::Parse(kTicker, "Ticker"));
        auto* ears = object->AddComponent<Ears>(std::vector<std::string>{"Tick"});
        return {object, animator, ears};
    }

    HeadlessWorld world;
};

// One frame is enough to enter Attack, and the next second outlasts the 0.8 s clip. The two
// further seconds would hold more swings if the trigger were still set.
TEST_F(AnimatorTest, OneAttackTriggerPlaysOneSwingAndReturnsToIdle) {
    Fighter f = MakeFighter();
    f.animator->SetTrigger("Attack");
    world.Step();
    EXPECT_EQ(f.animator->currentStateName(), "Attack") << "evaluated in the frame the trigger was set";
    world.StepSeconds(1.0f);
    EXPECT_EQ(f.ears->heard, (std::vector<std::string>{"StartAttack", "EndAttack"}));
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    world.StepSeconds(2.0f);
    EXPECT_EQ(f.ears->heard.size(), 2u) << "the trigger was consumed by the swing";
}

TEST_F(AnimatorTest, AttackSpeedSetsTheRateOfSwings) {
    // StartAttack comes 0.36 s into a swing at speed 1, so swings starting every 0.8 s fire it at
    // 0.36, 1.16, 1.96, 2.76 and 3.56 s: five. At 0.5 a swing takes 1.6 s and the event falls near
    // 0.72, 2.32 and 3.92 s: three, the last just inside the four seconds.
    const struct {
        float attackSpeed;
        int swingsIn4Seconds;  // 0.8 s clip, StartAttack at 0.45 of it
    } cases[] = {{1.0f, 5}, {2.0f, 10}, {0.5f, 3}};
    for (const auto& c : cases) {
        Fighter f = MakeFighter();
        f.object->AddComponent<AttackPresser>();
        f.animator->SetFloat("AttackSpeed", c.attackSpeed);
        world.StepSeconds(4.0f);
        EXPECT_EQ(f.ears->Count("StartAttack"), c.swingsIn4Seconds) << "AttackSpeed " << c.attackSpeed;
        // Removes the fighter so the next case starts with a world that has nothing else to
        // animate.
        Object::DestroyImmediate(f.object);
    }
}

TEST_F(AnimatorTest, TransitionsFollowTriggersBoolsAndAnyState) {
    using Act = std::function<void(Animator&)>;
    // One step of a scenario: act on the animator, run the world for the given seconds, then
    // compare the state name. Parameters carry over from beat to beat, so a bool set in the first
    // beat still counts in the last.
    struct Beat {
        Act act;
        float seconds;
        const char* expected;
    };
    // Lets time pass without touching a parameter, for beats that wait for a clip to end or check
    // that a state holds.
    const Act none = [](Animator&) {};
    const auto trigger = [](const char* name) { return Act([name](Animator& a) { a.SetTrigger(name); }); };
    const auto flag = [](const char* name, bool v) {
        return Act([name, v](Animator& a) { a.SetBool(name, v); });
    };
    // A stun is a bool and a trigger together. The stun case later clears only the bool and
    // expects Idle, so the bool decides how long the state lasts.
    const auto stun = Act([](Animator& a) {
        a.SetBool("IsStunned", true);
        a.SetTrigger("Stunned");
    });

    // In the running swing, Attack is checked after 0.1 s and the next beat adds 0.8 s, which
    // passes the end of the 0.8 s clip; Move is still true, so the fighter lands in Run and not
    // Idle.
    const struct {
        const char* name;
        std::vector<Beat> beats;
    } cases[] = {
        {"Move runs and stops", {{flag("Move", true), 0.1f, "Run"}, {flag("Move", false), 0.1f, "Idle"}}},
        {"a swing while running returns to Run",
         {{flag("Move", true), 0.1f, "Run"}, {trigger("Attack"), 0.1f, "Attack"}, {none, 0.8f, "Run"}}},
        {"IsDead from any state, Resurrection back",
         {{flag("Move", true), 0.1f, "Run"},
          {trigger("IsDead"), 0.1f, "Dead"},
          {flag("Move", false), 3.0f, "Dead"},
          {trigger("Resurrection"), 0.1f, "Revival"},
          {none, 1.0f, "Idle"}}},
        {"a dead fighter keeps its pose",
         {{trigger("IsDead"), 0.1f, "Dead"},
          {stun, 0.1f, "Dead"},
          {trigger("CastSpell"), 0.1f, "Dead"},
          {flag("Jerk", true), 0.1f, "Dead"}}},
        {"stun holds until IsStunned clears",
         {{stun, 0.1f, "Stunned"}, {none, 2.0f, "Stunned"}, {flag("IsStunned", false), 0.1f, "Idle"}}},
        {"a stun interrupts a swing", {{trigger("Attack"), 0.1f, "Attack"}, {stun, 0.1f, "Stunned"}}},
        {"dashes hold while their bool is true",
         {{flag("Jerk", true), 0.5f, "Jerk"},
          {flag("Jerk", false), 0.1f, "Idle"},
          {flag("FieryLunge", true), 0.5f, "FieryLunge"},
          {flag("FieryLunge", false), 0.1f, "Idle"}}},
        {"no dash while stunned", {{stun, 0.1f, "Stunned"}, {flag("Jerk", true), 0.1f, "Stunned"}}},
        {"a cast interrupts a swing",
         {{trigger("Attack"), 0.1f, "Attack"}, {trigger("CircularAttack"), 0.1f, "CircularAttack"}}},
    };
    // Each case gets a new fighter, so triggers left unused by one, such as a cast pressed while
    // dead, cannot leak into the next.
    for (const auto& c : cases) {
        Fighter f = MakeFighter();
        for (std::size_t i = 0; i < c.beats.size(); ++i) {
            c.beats[i].act(*f.animator);
            world.StepSeconds(c.beats[i].seconds);
            EXPECT_EQ(f.animator->currentStateName(), c.beats[i].expected) << c.name << ", beat " << i + 1;
        }
        Object::DestroyImmediate(f.object);
    }
    // The same text TransitionLoopIsCutAndLogged looks for: none of these scenarios may chain
    // transitions until the animator cuts them off.
    EXPECT_FALSE(Log::Contains("transitions in one frame"));
}

// An any-state transition back into the state it leads to restarts it only
// when the controller allows it.
TEST_F(AnimatorTest, AnAnyStateTransitionIntoItsOwnStateRestartsItOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "allowed" : "not allowed");
        // The document is assembled from raw pieces around the one value that differs, so both
        // runs are otherwise identical.
        const std::string doc = std::string(R"({
          "parameters": [{"name": "Hit", "type": "trigger"}],
          "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Flinch", "length": 1}],
          "transitions": [{"from": "AnyState", "to": "Flinch", "canTransitionToSelf": )") +
                                (toSelf ? "true" : "false") + R"(, "conditions": [{"trigger": "Hit"}]}]
        })";
        GameObject* object = world.Create("Flincher");
        auto* animator = object->AddComponent<Animator>(AnimatorController::Parse(doc, "Flinch"));
        animator->SetTrigger("Hit");
        world.StepSeconds(0.5f);
        // Fatal on purpose: if Flinch was never entered, the time compared below would belong to
        // another state.
        ASSERT_EQ(animator->currentStateName(), "Flinch");
        animator->SetTrigger("Hit");
        world.Step();
        // Flinch lasts 1 s, so normalized time equals seconds. Half a second in, the second Hit
        // either restarts the state, giving one frame or about 0.017, or is ignored and time runs
        // on to about 0.517. The tolerance of 0.02 forgives a frame of drift but cannot confuse
        // the two.
        EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime,
                    toSelf ? 1.0f / 60.0f : 0.5f + 1.0f / 60.0f, 0.02f);
        Object::DestroyImmediate(object);
    }
}

// Each cast is entered in the frame of its trigger and must end within the next 1.1 s. The further
// 1.5 s show that it does not start again by itself.
TEST_F(AnimatorTest, EachCastTriggerPlaysItsCastOnceThenIdles) {
    for (const char* cast : {"CastSpell", "CastBoost", "CircularAttack", "MagicArea", "SkillShot"}) {
        Fighter f = MakeFighter();
        f.animator->SetTrigger(cast);
        world.Step();
        EXPECT_EQ(f.animator->currentStateName(), cast);
        world.StepSeconds(1.1f);
        EXPECT_EQ(f.animator->currentStateName(), "Idle") << cast;
        world.StepSeconds(1.5f);
        EXPECT_EQ(f.animator->currentStateName(), "Idle") << cast << " trigger is consumed once";
        Object::DestroyImmediate(f.object);
    }
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItUnlessReset) {
    Fighter f = MakeFighter();
    f.animator->SetTrigger("Attack");
    // Reset before any frame ran, so the trigger is gone by the time transitions are evaluated.
    f.animator->ResetTrigger("Attack");
    world.Step();
    EXPECT_EQ(f.animator->currentStateName(), "Idle");

    f.animator->SetTrigger("IsDead");
    world.Step();
    f.animator->SetTrigger("Attack");  // pressed while dead: nothing uses it yet
    world.StepSeconds(1.0f);
    EXPECT_EQ(f.animator->currentStateName(), "Dead");
    f.animator->SetTrigger("Resurrection");
    world.Step();
    EXPECT_EQ(f.animator->currentStateName(), "Revival") << "getting up comes first";
    world.StepSeconds(1.0f);
    // The Attack pressed while dead stayed pending through Dead and Revival and is used once a
    // transition accepts it. A swing lasts 0.8 s, so one still playing a second after the revival
    // began must have started later than the revival.
    EXPECT_EQ(f.animator->currentStateName(), "Attack");
}

TEST_F(AnimatorTest, EvaluatesOncePerFrameAndReportsWhereItIs) {
    Fighter f = MakeFighter();
    f.animator->SetFloat("AttackSpeed", 2.0f);
    f.animator->SetTrigger("Attack");
    // Twelve frames of 1/60 s at speed 2 give 0.4 s of clip time, and 0.4 / 0.8 is 0.5. The frame
    // that takes the transition already counts, and one frame too many or too few would shift the
    // result by about 0.04, far beyond the tolerance.
    world.Step(12);  // 0.2 s at double speed: half of the 0.8 s clip
    AnimatorStateInfo info = f.animator->GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(info.phase, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 0.8f);

    Fighter t = MakeTicker();
    world.Step(9);  // 0.15 s of a 0.1 s loop
    info = t.animator->GetCurrentStateInfo();
    // normalizedTime keeps counting whole loops, 0.15 / 0.1 = 1.5, while phase is the position
    // within the current loop, 0.5.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4f);
    EXPECT_NEAR(info.phase, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingEventFiresAtEveryCrossingEvenSeveralPerFrame) {
    // The last case advances 2.7 loops a frame, so the frames end at 2.7, 5.4, 8.1 and 10.8 loops.
    // The event sits at every half, which gives 3, 2, 3 and 3 crossings: eleven, with none lost or
    // doubled at a frame's edge.
    const struct {
        float frameSeconds;
        int frames;
        int ticks;
    } cases[] = {
        {1.0f / 60.0f, 6, 1},    // 0.1 s: crosses 0.05
        {1.0f / 60.0f, 60, 10},  // 1 s: ten loops
        {0.3f, 1, 3},            // one frame of three loops
        {0.27f, 4, 11},          // 2.7 loops a frame, 10.8 in all
    };
    for (const auto& c : cases) {
        Fighter t = MakeTicker();
        // Runs frames of a chosen length directly on the engine, since world.Step uses the fixed
        // 1/60 s.
        world.engine.Run(c.frames, c.frameSeconds);
        EXPECT_EQ(t.ears->Count("Tick"), c.ticks) << c.frames << " frames of " << c.frameSeconds << " s";
        Object::DestroyImmediate(t.object);
    }
}

TEST_F(AnimatorTest, HandlerMayDestroyOrStopItsAnimatorMidFrame) {
    using Action = std::function<void(Ears&)>;
    // The frame crosses the event three times. An action that takes effect at once leaves only the
    // first call; a destroy deferred to the end of the frame lets all three through.
    const struct {
        const char* name;
        Action action;
        int ticks;  // heard in the frame
    } cases[] = {
        {"destroys its object at once", [](Ears& e) { Object::DestroyImmediate(&e.gameObject()); }, 1},
        {"destroys its object at the end of the frame", [](Ears& e) { Object::Destroy(&e.gameObject()); }, 3},
        {"destroys the animator", [](Ears& e) { Object::DestroyImmediate(e.GetComponent<Animator>()); }, 1},
        {"disables the animator", [](Ears& e) { e.GetComponent<Animator>()->SetEnabled(false); }, 1},
        {"hides the object", [](Ears& e) { e.gameObject().SetActive(false); }, 1},
        {"swaps the controller",
         [](Ears& e) {
             e.GetComponent<Animator>()->SetController(AnimatorController::Parse(kTicker, "Other"));
         },
         1},
        {"jumps to another state", [](Ears& e) { e.GetComponent<Animator>()->Play("Rest"); }, 1},
    };
    for (const auto& c : cases) {
        Fighter t = MakeTicker();
        // Tells afterwards whether the handler destroyed the object: the Ref tests false then,
        // while a raw pointer would dangle.
        const Ref<GameObject> survivor = t.object;
        int heard = 0;  // counted here: the Ears may not outlive the frame
        t.ears->onEvent = [&](Ears& ears) {
            ++heard;
            c.action(ears);
        };
        world.engine.Step(0.3f);  // crosses the event three times
        EXPECT_EQ(heard, c.ticks) << c.name;
        world.Step(3);  // and the frames after it run on what is left
        if (survivor) Object::DestroyImmediate(survivor.Get());
    }
}

TEST_F(AnimatorTest, DestroyedReceiverIsNeverCalled) {
    Fighter t = MakeTicker();
    // A second receiver for the same event on the same object; both are called, because listeners
    // are kept apart by receiver.
    Ears* second = t.object->AddComponent<Ears>(std::vector<std::string>{"Tick"});
    world.StepSeconds(0.1f);
    EXPECT_EQ(t.ears->Count("Tick"), 1);
    EXPECT_EQ(second->Count("Tick"), 1);

    Object::DestroyImmediate(second);
    world.StepSeconds(0.1f);
    EXPECT_EQ(t.ears->Count("Tick"), 2) << "the living receiver still hears";

    // Nobody is left to hear Tick. The next 0.3 s cross it three times, yet the log must hold a
    // single message.
    Object::DestroyImmediate(t.ears);
    world.StepSeconds(0.3f);
    EXPECT_EQ(Log::Count("the event 'Tick' of state 'Spin' has no listener"), 1)
        << "logged once, not per loop";
}

TEST_F(AnimatorTest, ListenersAreKeyedByReceiverAndStayOnTheirObject) {
    Fighter t = MakeTicker();
    int calls = 0;
    // Same event and same receiver as the registration from Ears::Awake, so this one takes its
    // place and heard stays empty.
    t.animator->AddEventListener("Tick", t.ears, [&] { ++calls; });  // replaces the Ears' own handler
    GameObject* stranger = world.Create("Stranger");
    auto* outsider = stranger->AddComponent<Ears>(std::vector<std::string>{});
    // Refused, because the receiver lives on another object. Adding 100 makes a wrongly accepted
    // listener show up as 101 instead of 1.
    t.animator->AddEventListener("Tick", outsider, [&] { calls += 100; });
    EXPECT_TRUE(Log::Contains("animation events go to components of the Animator's own object"));

    world.StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t.ears->heard.empty());

    t.animator->RemoveEventListeners(t.ears);
    world.StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, CloneStartsFreshAndHearsOnlyItsOwnEvents) {
    // Components on a template do not play: the original hears nothing although its clones run.
    GameObject* bot = world.scene->CreateTemplate("Bot");
    Fighter original = MakeFighter(bot);
    original.animator->SetFloat("AttackSpeed", 3.0f);  // the template's own value is not copied

    GameObject* a = Object::Instantiate(bot);
    GameObject* b = Object::Instantiate(bot);
    auto* animatorA = a->GetComponent<Animator>();
    EXPECT_EQ(animatorA->controller(), original.animator->controller()) << "the definition is shared";
    // The clone begins with the default from the shared definition, not the 3.0 set on the
    // template.
    EXPECT_EQ(animatorA->GetFloat("AttackSpeed"), 1.0f);
    EXPECT_EQ(animatorA->currentStateName(), "Idle");

    animatorA->SetTrigger("Attack");
    world.StepSeconds(1.0f);
    EXPECT_EQ(a->GetComponent<Ears>()->Count("StartAttack"), 1);
    // Clones share the controller but not their parameters, so a's trigger must not swing b.
    EXPECT_EQ(b->GetComponent<Ears>()->Count("StartAttack"), 0);
    EXPECT_TRUE(original.ears->heard.empty());
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOncePerName) {
    Fighter f = MakeFighter();
    // Repeats each mistake three times, so a log count of one proves the message is kept to once
    // per name. A misused name changes nothing, and an unknown float reads as zero.
    for (int i = 0; i < 3; ++i) {
        f.animator->SetBool("Mvoe", true);
        f.animator->SetTrigger("Move");  // a bool, not a trigger
        EXPECT_EQ(f.animator->GetFloat("Speed"), 0.0f);
    }
    EXPECT_EQ(Log::Count("no parameter 'Mvoe'"), 1);
    EXPECT_EQ(Log::Count("the parameter 'Move' is a bool, not a trigger"), 1);
    EXPECT_EQ(Log::Count("no parameter 'Speed'"), 1);
    world.Step();
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeOfAClipThatEndsStaysOpenUntilConditionsHold) {
    GameObject* object = world.Create("Door");
    auto* animator = object->AddComponent<Animator>(AnimatorController::Parse(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "states": [{"name": "Open", "length": 0.5}, {"name": "Next", "length": 1, "loop": true}],
      "transitions": [{"from": "Open", "to": "Next", "exitTime": 1, "conditions": [{"bool": "Go", "is": true}]}]
    })",
                                                                              "Door"));
    // Open ends after 0.5 s, so the exit time was passed long before Go becomes true. The state
    // does not loop and waits at phase 1.
    world.StepSeconds(2.0f);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().phase, 1.0f) << "held on the last pose";
    animator->SetBool("Go", true);
    world.Step();
    EXPECT_EQ(animator->currentStateName(), "Next");
}

// A state that nothing can leave is not looked at again until something
// changes; a long frame that jumps over an exit time is such a change.
TEST_F(AnimatorTest, AnExitTimeALongFrameJumpsOverLeadsOutOnTheNextFrame) {
    GameObject* object = world.Create("Spinner");
    auto* animator = object->AddComponent<Animator>(AnimatorController::Parse(R"({
      "parameters": [{"name": "Go", "type": "bool", "default": true}],
      "states": [{"name": "Spin", "length": 0.1, "loop": true}, {"name": "Rest", "length": 1}],
      "transitions": [{"from": "Spin", "to": "Rest", "exitTime": 2, "conditions": [{"bool": "Go", "is": true}]}]
    })",
                                                                              "Spinner"));
    world.Step();  // the exit time is ahead: nothing can leave yet
    // The exit time of 2 loops lies at 0.2 s, while this single frame covers 100 loops. The
    // conditions already hold, so only the handling of the exit time keeps Spin for one more
    // frame.
    world.engine.Step(10.0f);
    EXPECT_TRUE(Log::Contains("only the last ones fire"));
    EXPECT_EQ(animator->currentStateName(), "Spin") << "the jump passes the exit time without crossing it";
    world.Step();
    EXPECT_EQ(animator->currentStateName(), "Rest");
}

TEST_F(AnimatorTest, AControllerWithManyParametersKeepsEachApart) {
    std::string parameters;
    // Builds P0 to P19; the separator is left out before the first entry so the list stays valid
    // JSON.
    for (int i = 0; i < 20; ++i)
        parameters +=
            std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "type": "bool"})";
    GameObject* object = world.Create("Many");
    auto* animator =
        object->AddComponent<Animator>(AnimatorController::Parse(R"({"parameters": [)" + parameters + R"(],
            "states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "P19", "is": true}]}]})",
                                                                 "Many"));
    // The bools set earlier stay true, yet only P19, the last parameter, is named in a condition.
    // A value landing in the wrong slot would show as an early move to B or as a changed P17,
    // which is never set.
    for (int i : {0, 15, 16, 19}) {
        SCOPED_TRACE(i);
        const std::string name = "P" + std::to_string(i);
        animator->SetBool(name, true);
        EXPECT_TRUE(animator->GetBool(name));
        EXPECT_EQ(animator->GetBool("P17"), false) << "the others stay";
        world.Step();
        EXPECT_EQ(animator->currentStateName(), i == 19 ? "B" : "A");
    }
}

// With On true, A leads to B and B back to A, so evaluation within one frame would never settle
// without a limit. Three such frames must log it only once.
TEST_F(AnimatorTest, TransitionLoopIsCutAndLogged) {
    GameObject* object = world.Create("Loop");
    auto* animator = object->AddComponent<Animator>(AnimatorController::Parse(R"({
      "parameters": [{"name": "On", "type": "bool", "default": true}],
      "states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "On", "is": true}]},
                      {"from": "B", "to": "A", "conditions": [{"bool": "On", "is": true}]}]
    })",
                                                                              "Loop"));
    world.Step(3);
    EXPECT_EQ(Log::Count("transitions in one frame"), 1);
    // With the condition gone neither transition can fire, and the frame must still run through
    // normally.
    animator->SetBool("On", false);
    world.Step();
}

// Uses TEST and its own world, since the fixture would add the very system that has to be absent
// here. The trigger is accepted but never evaluated, so the state stays Idle.
TEST(AnimatorWithoutSystem, EnablingLogsThatNothingAnimates) {
    HeadlessWorld world;
    auto* animator =
        world.Create("Fighter")->AddComponent<Animator>(AnimatorController::Load("Animation/Fighter"));
    animator->SetTrigger("Attack");
    world.Step();
    EXPECT_TRUE(Log::Contains("the engine has no AnimationSystem"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

}  // namespace
}  // namespace qm
