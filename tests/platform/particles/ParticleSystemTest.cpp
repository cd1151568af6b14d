/*
 * Checks particle effects by simulating them in a headless world and reading back their particles.
 * Tests fill in settings, often starting from still, long-lived particles so that one behaviour
 * shows at a time, attach the effect to a new object, step frames and compare counts, positions or
 * the computed look with values worked out by hand. Table-driven tests destroy the effect after
 * each case, so no case leaves one running for the next. Later tests cover random sequences and
 * the lists of enabled and showing systems.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;
using Settings = ParticleSystem::Settings;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The settings go in with the component, so an effect that plays on awake is already emitting,
    // with these settings, when this returns.
    ParticleSystem* Make(Settings settings, const char* name = "Effect") {
        return world.Create(name)->AddComponent<ParticleSystem>(std::move(settings));
    }

    // Still particles that outlive every test unless told otherwise.
    static Settings Still() {
        Settings s;
        // With no rate, bursts and Emit() are the only sources, and a test can count particles
        // exactly.
        s.rateOverTime = 0.0f;
        s.startSpeed = 0.0f;
        s.startLifetime = 100.0f;
        s.shape = ParticleSystem::Shape::Point;
        return s;
    }

    HeadlessWorld world;
};

TEST_F(ParticleSystemTest, StopEndsEmissionAndEmittedParticlesDieOut) {
    Settings s;
    s.rateOverTime = 20.0f;
    s.startLifetime = 1.0f;
    ParticleSystem* effect = Make(s);
    ASSERT_TRUE(effect->isEmitting()) << "plays on awake";
    world.StepSeconds(1.0f);
    // Twenty a second for one second, with a lifetime of one second: the first particle may just
    // be dying or the last just being born, hence the tolerance of 1.
    EXPECT_NEAR(effect->particleCount(), 20, 1);

    effect->Stop();
    int previous = effect->particleCount();
    // Thirty frames are half a second, so about half of the particles are still within their
    // lifetime when the loop ends.
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        EXPECT_LE(effect->particleCount(), previous) << "no emission after Stop";
        previous = effect->particleCount();
    }
    EXPECT_GT(effect->particleCount(), 0) << "emitted particles finish their course";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FALSE(effect->isEmitting());

    // Together with the half second above this makes 1.1 s since Stop, longer than the one-second
    // lifetime, so even the last particle emitted is gone. Only then does the effect count as no
    // longer playing.
    world.StepSeconds(0.6f);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());

    effect->Play();
    // Three frames at 20 a second are worth one particle.
    world.Step(3);
    EXPECT_GT(effect->particleCount(), 0) << "plays again after it stopped";
    // Clearing ends the effect at once, without a step, because no particles are left to wait for.
    effect->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    // A full cycle gives 5 + 3 = 8 particles. 140 frames are about 2.33 s: two cycles and the
    // first burst of the third, 16 + 5 = 21. A frame of 3.5 s gives 24 + 5 = 29, because the burst
    // due at exactly 3.5 s belongs to the next frame. The two 3.5 s cases require one long frame
    // to fire every burst it passes over, but not to run beyond the end of a single cycle.
    const struct {
        const char* name;
        bool loop;
        std::vector<float> frames;  // frame lengths, seconds
        int expected;
        bool stillEmitting;
    } cases[] = {
        {"one cycle, two bursts", false, std::vector<float>(72, 1.0f / 60.0f), 8, false},
        {"looping, into a third cycle", true, std::vector<float>(140, 1.0f / 60.0f), 21, true},
        {"a long frame covers three and a half cycles", true, {3.5f}, 29, true},
        {"a long frame ends a single cycle", false, {3.5f}, 8, false},
    };
    for (const auto& c : cases) {
        Settings s = Still();
        s.duration = 1.0f;
        s.loop = c.loop;
        s.bursts = {{0.0f, 5}, {0.5f, 3}};
        ParticleSystem* effect = Make(s);
        // Steps the engine directly, because the frame lengths differ from case to case.
        for (float frame : c.frames) world.engine.Step(frame);
        EXPECT_EQ(effect->particleCount(), c.expected) << c.name;
        EXPECT_EQ(effect->isEmitting(), c.stillEmitting) << c.name;
        Object::DestroyImmediate(&effect->gameObject());
    }
}

TEST_F(ParticleSystemTest, RateOverASingleCycleEmitsItsWorth) {
    Settings s = Still();
    s.rateOverTime = 10.0f;
    s.duration = 1.0f;
    s.loop = false;
    ParticleSystem* effect = Make(s);
    world.StepSeconds(2.0f);
    // Two seconds pass but emission ends with the one-second cycle, so the count is 10 and not 20.
    EXPECT_EQ(effect->particleCount(), 10);
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_TRUE(effect->isPlaying()) << "its particles are still alive";
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    const struct {
        ParticleSystem::SimulationSpace space;
        float expectedX;
    } cases[] = {{ParticleSystem::SimulationSpace::World, 0.0f},
                 {ParticleSystem::SimulationSpace::Local, 10.0f}};
    for (const auto& c : cases) {
        Settings s = Still();
        s.playOnAwake = false;
        s.simulationSpace = c.space;
        ParticleSystem* effect = Make(s);
        // Emitted while the emitter is still at the origin and moved afterwards. A world-space
        // particle stays at x = 0, while a local one is carried along to x = 10.
        effect->Emit(1);
        effect->transform().SetPosition({10, 0, 0});
        world.Step();
        ASSERT_EQ(effect->particleCount(), 1);
        // Stored positions are in the simulation space, so they must go through WorldPosition()
        // before the two cases can be compared.
        EXPECT_FLOAT_EQ(effect->WorldPosition(effect->particles()[0]).x, c.expectedX);
        Object::DestroyImmediate(&effect->gameObject());
    }
}

TEST_F(ParticleSystemTest, GravityColourAndSizeChangeOverLife) {
    Settings s = Still();
    s.playOnAwake = false;
    s.startLifetime = 2.0f;
    s.gravityModifier = 1.0f;
    s.startColor = Color::white();
    s.endColor = Color::red();
    s.endSizeFactor = 0.0f;
    ParticleSystem* effect = Make(s);
    effect->Emit(1);
    // One second of a two-second lifetime: colour and size are read exactly halfway between their
    // start and end values.
    world.StepSeconds(1.0f);
    const Particle& p = effect->particles()[0];
    EXPECT_NEAR(p.age, 1.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity, 1e-3f);
    // Half of g times t squared is 4.9. Adding up gravity frame by frame can differ from that by
    // about 0.08 at 60 frames a second, which the tolerance allows for.
    EXPECT_NEAR(p.position.y, -4.9f, 0.1f);
    const ParticleSystem::Look look = effect->LookOf(p);
    // Green goes from 1 in white to 0 in red, so half is left, while red is 1 at both ends and
    // must not change.
    EXPECT_NEAR(look.color.g, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(look.color.r, 1.0f);
    EXPECT_NEAR(look.size, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    using Check = std::function<void(const Particle&)>;
    // Every shape is tried with radius 1.5, angle 30 and speed 2. Length and thickness keep the
    // defaults below unless a row gives them: the second sphere has thickness 0, which leaves only
    // its surface, and the column has length 2.
    const struct {
        ParticleSystem::Shape shape;
        Check check;
        float length = 0.0f;     // the column's
        float thickness = 1.0f;  // the sphere's
    } cases[] = {
        {ParticleSystem::Shape::Point,
         [](const Particle& p) {
             EXPECT_EQ(p.position, Vector3::zero());
             EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
         }},
        {ParticleSystem::Shape::Sphere,
         [](const Particle& p) {
             EXPECT_LE(p.position.Magnitude(), 1.5f + 1e-4f);
             // The small negative bound leaves room for rounding in particles born close to the
             // centre.
             EXPECT_GT(Vector3::Dot(p.position, p.velocity), -1e-4f) << "outward";
         }},
        {ParticleSystem::Shape::Cone,
         [](const Particle& p) {
             EXPECT_EQ(p.position.z, 0.0f);
             EXPECT_LE(p.position.Magnitude(), 1.5f + 1e-4f);
             // The cone's angle is measured from its +z axis to its side, so it opens 60 degrees
             // in total.
             EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), 30.0f + 1e-3f);
         }},
        {ParticleSystem::Shape::Sphere,
         [](const Particle& p) { EXPECT_NEAR(p.position.Magnitude(), 1.5f, 1e-4f) << "on the surface only"; },
         0.0f, 0.0f},
        {ParticleSystem::Shape::Ring,
         [](const Particle& p) {
             EXPECT_EQ(p.position.z, 0.0f);
             EXPECT_NEAR(p.position.Magnitude(), 1.5f, 1e-4f) << "on the rim";
             // Outward from the centre, tilted 30 degrees toward +z.
             EXPECT_NEAR(Vector3::Angle(p.velocity, p.position), 30.0f, 0.05f);
             // The outward direction is at 90 degrees to +z, so a tilt of 30 toward it leaves 60.
             EXPECT_NEAR(Vector3::Angle(p.velocity, Vector3::forward()), 60.0f, 0.05f);
         }},
        {ParticleSystem::Shape::Column,
         [](const Particle& p) {
             EXPECT_GE(p.position.z, 0.0f);
             EXPECT_LE(p.position.z, 2.0f);
             EXPECT_LE(Vector2(p.position.x, p.position.y).Magnitude(), 1.5f + 1e-4f);
             // Column particles move straight along +z with no spread, so the comparison can be
             // exact.
             EXPECT_EQ(p.velocity, Vector3::forward() * 2.0f);
         },
         2.0f},
    };
    for (const auto& c : cases) {
        Settings s = Still();
        s.playOnAwake = false;
        s.shape = c.shape;
        s.shapeRadius = 1.5f;
        s.shapeAngle = 30.0f;
        s.startSpeed = 2.0f;
        s.shapeLength = c.length;
        s.shapeThickness = c.thickness;
        ParticleSystem* effect = Make(s);
        // Placement is random, so many particles are drawn to make a stray one likely to show.
        // They are checked before any step, while they are still where the shape put them.
        effect->Emit(200);
        for (const Particle& p : effect->particles()) c.check(p);
        Object::DestroyImmediate(&effect->gameObject());
    }
}

TEST_F(ParticleSystemTest, DragOrbitAndSpinMoveParticlesOverTime) {
    // One second of frames; each case checks one particle against where it started.
    using Check = std::function<void(const Particle& before, const Particle& after)>;
    const struct {
        const char* name;
        std::function<void(Settings&)> set;
        Check check;
    } cases[] = {
        {"drag takes e^-drag of the speed each second", [](Settings& s) { s.drag = 2.0f; },
         [](const Particle& before, const Particle& after) {
             // The speed of 3 drops to 3 × e^-2, about 0.41.
             EXPECT_NEAR(after.velocity.Magnitude(), before.velocity.Magnitude() * std::exp(-2.0f), 0.02f);
         }},
        {"an orbit turns about the emitter's +z and keeps the distance",
         [](Settings& s) {
             s.startSpeed = 0.0f;
             s.shape = ParticleSystem::Shape::Ring;
             s.shapeAngle = 0.0f;
             s.orbitSpeed = 90.0f;
         },
         [](const Particle& before, const Particle& after) {
             // 90 degrees a second for one second is a quarter turn, which takes (x, y) to (-y,
             // x).
             const Vector3 quarter{-before.position.y, before.position.x, 0.0f};
             EXPECT_NEAR(Vector3::Distance(after.position, quarter), 0.0f, 0.02f);
         }},
        {"a spin turns the picture",
         [](Settings& s) {
             s.startRotation = 45.0f;
             s.spinSpeed = -90.0f;
         },
         [](const Particle& before, const Particle& after) {
             EXPECT_FLOAT_EQ(before.rotation, 45.0f * Mathf::Deg2Rad);
             // Settings are in degrees but a particle's rotation is in radians: 45 - 90 = -45
             // degrees, converted.
             EXPECT_NEAR(after.rotation, -45.0f * Mathf::Deg2Rad, 1e-3f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = Still();
        s.playOnAwake = false;
        s.startSpeed = 3.0f;
        // Applied after the common values, so that a case can override them, as the orbit does
        // with the speed.
        c.set(s);
        ParticleSystem* effect = Make(s);
        effect->Emit(1);
        // A copy, not a reference: the steps below change the particle in place.
        const Particle before = effect->particles()[0];
        world.StepSeconds(1.0f);
        c.check(before, effect->particles()[0]);
        Object::DestroyImmediate(&effect->gameObject());
    }
}

TEST_F(ParticleSystemTest, WorldOrbitsTurnAboutTheEmitterWhereItIsNow) {
    Settings s = Still();
    s.playOnAwake = false;
    s.startSpeed = 0.0f;
    s.shape = ParticleSystem::Shape::Ring;
    s.shapeRadius = 1.0f;
    s.shapeAngle = 0.0f;
    s.orbitSpeed = 180.0f;
    s.simulationSpace = ParticleSystem::SimulationSpace::World;
    ParticleSystem* effect = Make(s);
    effect->transform().SetPosition({5.0f, 1.0f, 0.0f});
    effect->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // +z up: a flat ring
    effect->Emit(1);
    const Vector3 start = effect->particles()[0].position;
    // With the ring lying flat, its particles share the emitter's height, and the orbit must keep
    // them there.
    EXPECT_NEAR(start.y, 1.0f, 1e-4f);
    world.StepSeconds(1.0f);
    // Half a turn about the upright axis through (5, 1, 0): to the opposite side.
    const Vector3 opposite{10.0f - start.x, 1.0f, -start.z};
    // A particle born at (6, 1, 0) has to end at (4, 1, 0). Turning about the world's origin would
    // take it to (-6, 1, 0) instead.
    EXPECT_NEAR(Vector3::Distance(effect->particles()[0].position, opposite), 0.0f, 0.03f);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirKeysOverLife) {
    Settings s = Still();
    s.playOnAwake = false;
    s.startLifetime = 1.0f;
    s.startColor = Color(1.0f, 1.0f, 1.0f, 0.5f);  // times the keys
    s.colorOverLife = {{0.0f, Color::red()}, {0.5f, Color::green()}, {1.0f, Color(0, 0, 1, 0)}};
    s.sizeOverLife = {{0.0f, 0.2f}, {0.25f, 1.0f}, {1.0f, 0.5f}};
    s.startSize = 2.0f;
    ParticleSystem* effect = Make(s);
    effect->Emit(1);
    // At 0.75 the colour is halfway from green to transparent blue, and its alpha of 0.5 times the
    // start colour's 0.5 gives 0.25. The size is then two thirds of the way from the key at 0.25
    // to the one at 1, so 1 - 0.5 × 2/3, about 0.67, times the start size of 2 gives 1.33.
    const struct {
        float seconds;  // of life, from birth
        Color color;
        float size;
    } checkpoints[] = {
        {0.0f, {1, 0, 0, 0.5f}, 0.4f},
        {0.25f, {0.5f, 0.5f, 0, 0.5f}, 2.0f},
        {0.5f, {0, 1, 0, 0.5f}, 2.0f * (1.0f - 0.5f / 3.0f)},
        {0.75f, {0, 0.5f, 0.5f, 0.25f}, 2.0f * (1.0f - 0.5f * 2.0f / 3.0f)},
    };
    float lived = 0.0f;
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.seconds);
        // The margin absorbs rounding in the summed frame times. Without it a sum just short of a
        // checkpoint would cost one more frame, and in a frame red moves by 2/60, about 0.033,
        // more than the tolerance. The time lived carries on from one checkpoint to the next, so
        // they must be in rising order.
        while (lived + 1e-4f < c.seconds) {
            world.Step();
            lived += 1.0f / 60.0f;
        }
        const ParticleSystem::Look look = effect->LookOf(effect->particles()[0]);
        EXPECT_NEAR(look.color.r, c.color.r, 0.03f);
        EXPECT_NEAR(look.color.g, c.color.g, 0.03f);
        EXPECT_NEAR(look.color.b, c.color.b, 0.03f);
        EXPECT_NEAR(look.color.a, c.color.a, 0.03f);
        EXPECT_NEAR(look.size, c.size, 0.03f);
    }
}

TEST_F(ParticleSystemTest, EffectsNeverShiftTheGameRandomSequence) {
    Random::InitState(7);
    const std::uint32_t untouched = Random::NextRaw();

    Random::InitState(7);
    Settings s;
    // A random shape, a range of speeds and about 83 particles in ten frames make the effect draw
    // many numbers. If they came from the shared generator, the value read at the end would no
    // longer be the first one after seeding with 7.
    s.shape = ParticleSystem::Shape::Sphere;
    s.startSpeed = {1.0f, 5.0f};
    s.rateOverTime = 500.0f;
    Make(s);
    world.Step(10);
    EXPECT_EQ(Random::NextRaw(), untouched);
}

TEST_F(ParticleSystemTest, ClonesStartFreshWithTheirOwnSequence) {
    Settings s = Still();
    s.shape = ParticleSystem::Shape::Sphere;
    s.bursts = {{0.0f, 4}};
    GameObject* effectTemplate = world.scene->CreateTemplate("Blast");
    effectTemplate->AddComponent<ParticleSystem>(s);

    GameObject* first = Object::Instantiate(effectTemplate);
    GameObject* second = Object::Instantiate(effectTemplate);
    auto* a = first->GetComponent<ParticleSystem>();
    auto* b = second->GetComponent<ParticleSystem>();
    EXPECT_TRUE(a->isEmitting()) << "plays on awake";
    EXPECT_EQ(effectTemplate->GetComponent<ParticleSystem>()->particleCount(), 0);
    world.Step();
    ASSERT_EQ(a->particleCount(), 4);
    ASSERT_EQ(b->particleCount(), 4);
    // Both clones have the same settings, so only separate random sequences can place their first
    // particles differently.
    EXPECT_NE(a->particles()[0].position, b->particles()[0].position);

    // A fixed seed replays the same effect on every Play.
    for (ParticleSystem* effect : {a, b}) {
        // The seed must be in place before Play(), which starts the sequence over. Clearing first
        // removes the four old particles, so that index 0 is a newly emitted one.
        effect->settings().randomSeed = 99;
        effect->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
        effect->Play();
    }
    world.Step();
    EXPECT_EQ(a->particles()[0].position, b->particles()[0].position);
}

// A replay has no autopilot object where the recording had one: what comes
// between two effects without particles of its own must not change them.
TEST_F(ParticleSystemTest, TheSameEffectsWakeWithTheSameSequencesWhateverComesBetween) {
    Settings s = Still();
    s.shape = ParticleSystem::Shape::Sphere;
    s.bursts = {{0.0f, 3}};
    std::vector<Vector3> seen[2];
    for (int run = 0; run < 2; ++run) {
        // A new world for each run: the second must hand out the same sequences from the start,
        // not continue where the first left off.
        HeadlessWorld other;
        if (run == 1) {
            // Extra objects before, and below between, the effects would change the particles if a
            // sequence depended on how many objects had been created.
            for (int i = 0; i < 5; ++i) other.Create("No particles");
        }
        for (int e = 0; e < 2; ++e) {
            other.Create("Effect")->AddComponent<ParticleSystem>(s);
            if (run == 1) other.Create("Between");
        }
        other.Step();
        for (ParticleSystem* effect : FindObjectsOfType<ParticleSystem>()) {
            for (const auto& particle : effect->particles()) seen[run].push_back(particle.position);
        }
    }
    ASSERT_EQ(seen[0].size(), 6u);
    EXPECT_EQ(seen[0], seen[1]);
    // Each effect emits three particles, so index 3 is the first one of the second effect.
    EXPECT_NE(seen[0][0], seen[0][3]) << "two effects draw two sequences";
}

TEST_F(ParticleSystemTest, HidingClearsAndShowingPlaysOnAwakeAgain) {
    Settings s = Still();
    s.rateOverTime = 30.0f;
    s.maxParticles = 12;
    ParticleSystem* effect = Make(s);
    world.StepSeconds(1.0f);
    // Thirty would have been emitted in this second, and none has died yet.
    EXPECT_EQ(effect->particleCount(), 12) << "capped at maxParticles";

    auto drawn = [&] {
        bool listed = false;
        ParticleSystem::allEnabled().ForEach(
            [&](const ParticleSystem& system) { listed = listed || &system == effect; });
        return listed;
    };
    EXPECT_TRUE(drawn());

    effect->gameObject().SetActive(false);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(drawn()) << "a hidden effect is not among those drawn";
    effect->gameObject().SetActive(true);
    // Showing the object restarts the effect at once, but the new particles come only with the
    // next step, so the count is still 0.
    EXPECT_TRUE(effect->isEmitting());
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(drawn());
    const std::size_t before = ParticleSystem::allEnabled().size();
    // Destroys the component and not its object. The pointer is invalid from here on, so the check
    // below compares list sizes.
    Object::DestroyImmediate(effect);
    EXPECT_EQ(ParticleSystem::allEnabled().size(), before - 1);
}

TEST_F(ParticleSystemTest, AnIdleSystemLeavesTheFramesWorkAndPlayOrEmitBringsItBack) {
    Settings s = Still();
    s.loop = false;
    s.duration = 0.5f;
    s.startLifetime = 0.25f;
    s.bursts = {{0.0f, 4}};
    ParticleSystem* effect = Make(s);
    const auto showing = [&] {
        bool listed = false;
        ParticleSystem::allShowing().ForEach(
            [&](const ParticleSystem& system) { listed = listed || &system == effect; });
        return listed;
    };
    world.Step();
    EXPECT_EQ(effect->particleCount(), 4);
    EXPECT_TRUE(showing());
    // The cycle lasts 0.5 s and the particles 0.25 s, so after this second the effect has ended
    // and left the showing list, although it is still enabled.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(showing()) << "ended: nothing to draw";

    // Play() starts the cycle again, so the burst of 4 fires once more. Emit(3) adds just its own
    // particles and does not set off the burst.
    const struct {
        const char* how;
        std::function<void()> start;
        int count;  // particles after one frame
    } cases[] = {
        {"Play", [&] { effect->Play(); }, 4},
        {"Emit", [&] { effect->Emit(3); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.start();
        // Checked before the step: starting the effect must list it right away, or the next frame
        // would pass it over.
        EXPECT_TRUE(showing());
        world.Step();
        EXPECT_EQ(effect->particleCount(), c.count);
        const float age = effect->particles()[0].age;
        world.Step();
        EXPECT_GT(effect->particles()[0].age, age) << "simulated again after the idle spell";
        world.StepSeconds(1.0f);
        EXPECT_FALSE(effect->isPlaying()) << "and its particles die as before";
        EXPECT_FALSE(showing());
    }

    // Asleep, hidden and shown again: it plays on awake as every shown effect does.
    effect->gameObject().SetActive(false);
    effect->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(effect->particleCount(), 4);
}

}  // namespace
}  // namespace qm
