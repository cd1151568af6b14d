// Skeletons, baked clips and the pose an Animator's states give a skeleton,
// cross-fades included.

#include "platform/animation/SkeletonPose.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Transform.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Compares by distance with an absolute tolerance. Callers pass a looser one where sampled
// rotations or chained matrices add rounding error.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) { return Vector3::Distance(a, b) <= tolerance; }

// The reference is the quaternion itself: with unit scale, a pose must move a point to q * p +
// translation. The last turn mixes all three axes, so a swapped row or sign that single-axis turns
// might hide would show.
TEST(JointMatrixTest, TurnsAndPlacesAsQuaternionsAndVectorsDo) {
    const Quaternion turns[] = {Quaternion::identity(), Quaternion::Euler(90.0f, 0.0f, 0.0f),
                                Quaternion::Euler(0.0f, 90.0f, 0.0f),
                                Quaternion::Euler(30.0f, -70.0f, 140.0f)};
    for (const Quaternion& q : turns) {
        const JointPose pose{{1.0f, 2.0f, 3.0f}, q, {1.0f, 1.0f, 1.0f}};
        const JointMatrix m = JointMatrix::FromPose(pose);
        for (Vector3 p : {Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.2f, -0.5f, 0.9f}}) {
            EXPECT_TRUE(Near(m.MultiplyPoint(p), q * p + pose.translation)) << q.x << " " << q.y;
        }
        // Composition is the transform of a transform.
        const JointMatrix twice = m * m;
        EXPECT_TRUE(Near(twice.MultiplyPoint({0.3f, 0.1f, 0.0f}),
                         m.MultiplyPoint(m.MultiplyPoint({0.3f, 0.1f, 0.0f})), 1e-3f));
    }
}

// Two joints: a root and an arm one unit above it; the arm turns 90° about z
// over one second.
struct TwoJoints {
    std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>();
    // Joints refer to their parent by index, with -1 for the root, so a parent is pushed before
    // its children.
    TwoJoints() {
        skeleton->joints.push_back({"Root", -1, {}, {}});
        Skeleton::Joint arm{"Arm", 0, {}, {}};
        arm.rest.translation = {0.0f, 1.0f, 0.0f};
        // Undoes the arm's rest place: the root sits at the origin, so moving down by one cancels
        // the rest translation. At rest the joint matrix and this one multiply to identity and
        // skinned vertices stay put.
        arm.inverseBind =
            JointMatrix::FromPose({{0.0f, -1.0f, 0.0f}, Quaternion::identity(), Vector3::one()});
        skeleton->joints.push_back(arm);
    }
    // A linear rotation channel for joint 1, the arm, from no turn at 0 s to the given degrees
    // about z at 1 s. Values hold four numbers per key in x, y, z, w order, so two keys need
    // eight.
    AnimationClip::Channel Turn(float degrees) const {
        const Quaternion end = Quaternion::Euler(0.0f, 0.0f, degrees);
        return {1,
                AnimationClip::Path::Rotation,
                AnimationClip::Interpolation::Linear,
                {0.0f, 1.0f},
                {0.0f, 0.0f, 0.0f, 1.0f, end.x, end.y, end.z, end.w}};
    }
};

TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsPastTheEnds) {
    TwoJoints rig;
    std::string error;
    auto clip = AnimationClip::Bake("Turn", *rig.skeleton, {rig.Turn(90.0f)}, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->duration(), 1.0f);
    // One slot per joint; Sample fills the caller's buffer, which is reused for all the times
    // below.
    std::vector<JointPose> pose(2);
    // Halfway between the keys gives 45 degrees. Times before the first key or after the last hold
    // the nearest key instead of extrapolating or wrapping, so -3 s reads as 0 and 7 s as 90
    // degrees.
    const struct {
        float seconds;
        float degrees;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 45.0f}, {1.0f, 90.0f}, {-3.0f, 0.0f}, {7.0f, 90.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        clip->Sample(c.seconds, pose);
        EXPECT_NEAR(Quaternion::Angle(pose[1].rotation, Quaternion::Euler(0.0f, 0.0f, c.degrees)), 0.0f,
                    0.5f);
        EXPECT_TRUE(Near(pose[1].translation, {0.0f, 1.0f, 0.0f})) << "an unanimated path keeps its rest";
        EXPECT_TRUE(Near(pose[0].translation, {})) << "an unanimated joint keeps its rest";
    }
}

// Each channel starts out valid and breaks in one way, so the reason returned must be the one for
// that fault. Bake signals refusal with a null clip and puts the reason in error.
TEST(AnimationClipTest, ChannelsThatDoNotFitAreRefusedWithTheReason) {
    TwoJoints rig;
    AnimationClip::Channel outOfRange = rig.Turn(10.0f);
    outOfRange.joint = 5;
    AnimationClip::Channel shortValues = rig.Turn(10.0f);
    // Leaves seven numbers where two rotation keys need eight.
    shortValues.values.pop_back();
    AnimationClip::Channel fallingTimes = rig.Turn(10.0f);
    fallingTimes.times = {1.0f, 0.5f};
    AnimationClip::Channel notANumber = rig.Turn(10.0f);
    notANumber.values[5] = std::nanf("");
    const struct {
        AnimationClip::Channel channel;
        const char* reason;
    } cases[] = {
        {outOfRange, "joint 5"}, {shortValues, "values"}, {fallingTimes, "fall"}, {notANumber, "finite"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::Bake("Bad", *rig.skeleton, {c.channel}, error), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Fixture with one posed object: an Animator, a SkeletonPose over the two-joint rig, and a child
// attached to the arm. At rest the arm's tip is at (0, 2, 0); fully turned it is at (-1, 1, 0),
// because the joint stays at (0, 1, 0) and the unit arm swings to the left.
class SkeletonPoseTest : public ::testing::Test {
protected:
    SkeletonPoseTest() {
        world.engine.AddSystem<AnimationSystem>();
        // Rest and Turned name their clips, while Missing names none and none is supplied for it.
        // The transition fades over 0.2 s, which the cross-fade test relies on.
        controller = AnimatorController::Parse(R"({
          "parameters": [{"name": "Go", "type": "trigger"}],
          "states": [{"name": "Rest", "length": 1.0, "loop": true, "clip": "Still"},
                     {"name": "Turned", "length": 1.0, "clip": "Turn"},
                     {"name": "Missing", "length": 1.0}],
          "transitions": [{"from": "Rest", "to": "Turned", "duration": 0.2, "conditions": [{"trigger": "Go"}]}]
        })",
                                               "test");
        std::string error;
        auto clips = std::make_shared<ClipSet>();
        // Still is a turn of zero degrees, so Rest goes through a real clip and yet looks like the
        // rest pose.
        clips->Add(AnimationClip::Bake("Still", *rig.skeleton, {rig.Turn(0.0f)}, error));
        clips->Add(AnimationClip::Bake("Turn", *rig.skeleton, {rig.Turn(90.0f)}, error));
        object = world.Create("Posed");
        animator = object->AddComponent<Animator>(controller);
        pose = object->AddComponent<SkeletonPose>(rig.skeleton, clips);
        tip = object->CreateChild("Tip");
        // The offset is in the arm's own space, so the attached child marks the same point that
        // Tip() computes from the joint matrices.
        pose->Attach("Arm", tip->transform(), {0.0f, 1.0f, 0.0f});
    }
    // Where the arm's tip is: one unit along the arm from its joint.
    Vector3 Tip() const { return pose->jointMatrices()[1].MultiplyPoint({0.0f, 1.0f, 0.0f}); }

    testing::HeadlessWorld world;
    TwoJoints rig;
    std::shared_ptr<const AnimatorController> controller;
    GameObject* object = nullptr;
    GameObject* tip = nullptr;
    Animator* animator = nullptr;
    SkeletonPose* pose = nullptr;
};

TEST_F(SkeletonPoseTest, TheStatesClipPosesTheSkeletonAndWhatHangsOnIt) {
    world.Step();
    EXPECT_TRUE(Near(Tip(), {0.0f, 2.0f, 0.0f}));
    // The second argument starts the state at its end, so one frame is enough to see the full 90
    // degrees. Turned does not loop and stays there.
    animator->Play("Turned", 1.0f);
    world.Step();
    EXPECT_TRUE(Near(Tip(), {-1.0f, 1.0f, 0.0f}, 1e-3f)) << Tip().x << ", " << Tip().y;
    EXPECT_TRUE(Near(tip->transform().localPosition(), Tip(), 1e-4f))
        << "the attached object follows the joint";
    // Skinning a vertex at the arm's rest tip lands it on the posed tip.
    EXPECT_TRUE(Near(pose->skinMatrices()[1].MultiplyPoint({0.0f, 2.0f, 0.0f}), Tip(), 1e-3f));
}

TEST_F(SkeletonPoseTest, ATransitionCrossFadesForItsDurationAndPlayCutsAtOnce) {
    // A frame in Rest first, so the transition has a settled pose to fade from.
    world.Step();
    animator->SetTrigger("Go");
    world.Step();  // the transition is taken: the fade starts from the rest pose
    AnimatorBlend blend = animator->GetBlend();
    EXPECT_EQ(blend.fromState, controller->FindState("Rest"));
    // One frame into a 0.2 s fade is a weight of at most about 0.08.
    EXPECT_LT(blend.weight, 0.2f);
    const float early = Tip().y;
    world.StepSeconds(0.1f);
    blend = animator->GetBlend();
    EXPECT_NEAR(blend.weight, 0.5f, 0.1f);
    // Brings the time since the trigger to about 0.27 s, past the fade. A fromState of -1 then
    // means that no fade is running, and the weight rests at 1.
    world.StepSeconds(0.15f);
    EXPECT_EQ(animator->GetBlend().fromState, -1) << "faded in after 0.2 s";
    EXPECT_EQ(animator->GetBlend().weight, 1.0f);
    EXPECT_LT(Tip().y, early) << "the arm has come down";

    // A jump while the arm is partly turned: without a fade, a single frame must bring it all the
    // way back up.
    animator->Play("Rest");
    world.Step();
    EXPECT_EQ(animator->GetBlend().fromState, -1) << "Play does not fade";
    EXPECT_TRUE(Near(Tip(), {0.0f, 2.0f, 0.0f}, 1e-3f));
}

TEST_F(SkeletonPoseTest, AStateWhoseClipTheModelLacksStandsAtRestAndSaysSo) {
    // The state names no clip, so the message speaks of the state's own name. The skeleton falls
    // back to the rest pose instead of keeping the last one.
    animator->Play("Missing");
    world.Step();
    EXPECT_TRUE(Near(Tip(), {0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Log::Contains("no clip 'Missing'"));
}

TEST_F(SkeletonPoseTest, ACloneFindsItsOwnAnimatorAndMovesItsOwnAttachment) {
    // Only the clone is played. Its pose must read the clone's Animator and move the clone's Tip;
    // a link still pointing at the original would move the wrong child, which the last checks
    // would show.
    GameObject* clone = Object::Instantiate(object);
    auto* clonedAnimator = clone->GetComponent<Animator>();
    auto* clonedPose = clone->GetComponent<SkeletonPose>();
    clonedAnimator->Play("Turned", 1.0f);
    world.Step();
    EXPECT_TRUE(
        Near(clonedPose->jointMatrices()[1].MultiplyPoint({0.0f, 1.0f, 0.0f}), {-1.0f, 1.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(Tip(), {0.0f, 2.0f, 0.0f})) << "the original stays at rest";
    EXPECT_TRUE(Near(clone->transform().Find("Tip")->localPosition(), {-1.0f, 1.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(tip->transform().localPosition(), {0.0f, 2.0f, 0.0f}, 1e-3f));
}

TEST_F(SkeletonPoseTest, APoseThatHoldsStillKeepsWhatHangsOnItOnTheJoint) {
    animator->Play("Turned", 1.0f);  // held at its end: the pose no longer changes
    world.Step(2);
    // Moves the attachment away by hand while the pose stands still. An update skipped because the
    // joints did not change would leave it here, so placing must not depend on the pose changing.
    tip->transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    tip->transform().SetLocalRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
    world.Step();
    EXPECT_TRUE(Near(tip->transform().localPosition(), {-1.0f, 1.0f, 0.0f}, 1e-3f));
    EXPECT_NEAR(Quaternion::Angle(tip->transform().localRotation(), Quaternion::Euler(0.0f, 0.0f, 90.0f)),
                0.0f, 0.1f);
}

// An attachment with a follower is placed only while the follower is
// enabled on an active object; once it is, at that frame's pose, and at once
// when asked between frames.
TEST_F(SkeletonPoseTest, AFollowedAttachmentIsPlacedWhileItsFollowerIsOn) {
    GameObject* holder = tip->CreateChild("Holder");
    Component* follower = holder->AddComponent<Animator>();  // any component that reads its place
    ASSERT_TRUE(pose->AddFollower(tip->transform(), *follower));
    // The holder is only a child of the attached tip, and followers can be added just for a
    // transform given to Attach.
    EXPECT_FALSE(pose->AddFollower(holder->transform(), *follower)) << "not attached";
    // A place no pose produces, so the tip staying there proves that nothing placed it.
    const Vector3 built{7.0f, 7.0f, 7.0f};
    animator->Play("Turned", 1.0f);
    // Each round switches off one thing only: first the object is inactive with the component
    // enabled, then the object is active with the component disabled. Either alone must stop the
    // placing.
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "object inactive" : "component disabled");
        tip->transform().SetLocalPosition(built);
        holder->SetActive(!off);
        follower->SetEnabled(off);
        world.Step(3);
        EXPECT_TRUE(Near(tip->transform().localPosition(), built)) << "nothing follows it";
        holder->SetActive(true);
        follower->SetEnabled(true);
        world.Step();
        EXPECT_TRUE(Near(tip->transform().localPosition(), {-1.0f, 1.0f, 0.0f}, 1e-3f));
    }
    // Switched on between frames: placed when asked, at the last frame's pose.
    follower->SetEnabled(false);
    // The pose goes back to rest while the follower is off, so the tip keeps its turned place from
    // before. Enabling the follower does not move it by itself; PlaceNow does, without another
    // frame.
    animator->Play("Rest");
    world.Step();
    follower->SetEnabled(true);
    EXPECT_TRUE(Near(tip->transform().localPosition(), {-1.0f, 1.0f, 0.0f}, 1e-3f)) << "not yet asked";
    pose->PlaceNow();
    EXPECT_TRUE(Near(tip->transform().localPosition(), {0.0f, 2.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(Tip(), {0.0f, 2.0f, 0.0f}, 1e-3f)) << "the read pose is the same frame's";
}

TEST_F(SkeletonPoseTest, AnAttachmentWithManyFollowersIsPlacedWhileAnyOneIsOn) {
    std::vector<Component*> followers;
    for (int i = 0; i < 3; ++i) {
        followers.push_back(tip->CreateChild("Holder")->AddComponent<Animator>());
        // Switched off before it is registered, so the loop below starts with no follower on.
        followers.back()->SetEnabled(false);
        pose->AddFollower(tip->transform(), *followers.back());
    }
    animator->Play("Turned", 1.0f);
    // Each follower in turn is the only one enabled, so placing cannot hinge on the first or last
    // one added. It is switched off again before the next round, which starts from the all-off
    // check.
    for (Component* on : followers) {
        tip->transform().SetLocalPosition({7.0f, 7.0f, 7.0f});
        world.Step();
        EXPECT_TRUE(Near(tip->transform().localPosition(), {7.0f, 7.0f, 7.0f})) << "all off";
        on->SetEnabled(true);
        world.Step();
        EXPECT_TRUE(Near(tip->transform().localPosition(), {-1.0f, 1.0f, 0.0f}, 1e-3f));
        on->SetEnabled(false);
    }
}

// A joint nothing hangs on is posed only when read: it must read as the
// frame's pose all the same, after frames nobody read, and in a clone.
TEST(SkeletonPoseReadTest, JointsNothingHangsOnReadAsTheLastFramesPose) {
    testing::HeadlessWorld world;
    world.engine.AddSystem<AnimationSystem>();
    TwoJoints rig;
    // A copy of the arm with the same parent, rest and inverse bind. Given the same turn it must
    // always match the arm, which makes the arm the reference for a joint that has no attachment.
    Skeleton::Joint leg = rig.skeleton->joints[1];
    leg.name = "Leg";
    rig.skeleton->joints.push_back(leg);
    AnimationClip::Channel legTurn = rig.Turn(90.0f);
    // Points the copied channel at the leg, the third joint.
    legTurn.joint = 2;
    std::string error;
    auto clips = std::make_shared<ClipSet>();
    clips->Add(AnimationClip::Bake("Turn", *rig.skeleton, {rig.Turn(90.0f), legTurn}, error));
    auto controller = AnimatorController::Parse(
        R"({"states": [{"name": "Turned", "length": 1.0, "clip": "Turn"}]})", "test");
    GameObject* object = world.Create("Posed");
    object->AddComponent<Animator>(controller);
    auto* pose = object->AddComponent<SkeletonPose>(rig.skeleton, clips);
    GameObject* tip = object->CreateChild("Tip");
    pose->Attach("Arm", tip->transform(), {0.0f, 1.0f, 0.0f});

    // Each round lets frames pass with no matrix read, then clones and steps once more. The
    // original is read after 2, 23 and 69 frames in all, so the last round lies past the 1 s clip,
    // where the pose is held.
    for (int frames : {1, 20, 45}) {
        SCOPED_TRACE(frames);
        world.Step(frames);
        GameObject* clone = Object::Instantiate(object);
        world.Step();
        // The clone may be at another time than the original, so each pose is compared with
        // itself, leg against arm, and not with a fixed angle.
        for (const SkeletonPose* read : {pose, clone->GetComponent<SkeletonPose>()}) {
            const auto& joints = read->jointMatrices();
            EXPECT_TRUE(joints[2].Near(joints[1], 1e-6f)) << "the leg turns as the arm does";
            EXPECT_TRUE(read->skinMatrices()[2].Near(read->skinMatrices()[1], 1e-6f));
            const Transform* hung = read->transform().Find("Tip");
            ASSERT_NE(hung, nullptr);
            // The attachment was placed during the frame, while the matrices are read afterwards;
            // agreement means both show the same frame's pose.
            EXPECT_TRUE(Near(hung->localPosition(), joints[1].MultiplyPoint({0.0f, 1.0f, 0.0f})));
        }
        Object::DestroyImmediate(clone);
    }
}

}  // namespace
}  // namespace qm
