#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace qm {

/// One live particle. Position and velocity are in the system's simulation
/// space: world coordinates, or the emitter's own (see ParticleSystem::WorldPosition).
///
/// Its colour and size are not kept: they follow from its age through the
/// system's settings and are worked out when it is drawn (ParticleSystem::LookOf),
/// so a frame's simulation moves only what moves.
struct Particle {
    Vector3 position;
    Vector3 velocity;        // units per second
    float startSize = 1.0f;  // units, before size over life
    float age = 0.0f;        // seconds lived
    float lifetime = 1.0f;   // seconds it lives in all
    float rotation = 0.0f;   // radians, of its picture in the plane it is drawn in
    float spin = 0.0f;       // radians per second
};

/// A start value drawn uniformly in [min, max]; equal ends give a constant.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange(float value)
        : min(value), max(value) {}  // implicit: a constant reads as a number
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

/// A colour over life: `color` when the particle has lived `time` of its life (0..1).
struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::white();
};

/// A size over life: `factor` × the start size when the particle has lived `time` of its life (0..1).
struct ParticleSizeKey {
    float time = 0.0f;
    float factor = 1.0f;
};

/// `count` particles at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;  // seconds, in [0, duration)
    int count = 0;
};

/// A particle effect's state, simulated headless: what it emits, where its
/// particles are, how old and what colour. The renderer draws particles();
/// nothing here needs a window.
///
/// The simulation runs in LateUpdate, after game code has moved the emitter
/// and animation has played. Its randomness comes from the system's own
/// generator, so effects never shift the game's seeded Random sequence.
///
/// A clone copies the settings; its particles, clock and generator start fresh.
/// Without a fixed seed, the n-th system to wake in a scene draws the n-th
/// sequence of that scene: the same on every run of the same game, also when
/// objects without particles (an autopilot, a recorder's helpers) come and go
/// between the two runs.
class ParticleSystem : public Component {
public:
    enum class Shape {
        Point,   // from the emitter's origin in every direction
        Sphere,  // from inside a ball of `shapeRadius`, outward
        Cone,    // from a disc of `shapeRadius` across +z, within `shapeAngle` of +z
        Ring,    // from the rim of that disc, outward, tilted `shapeAngle` toward +z (90: along +z)
        Column,  // from inside a cylinder of `shapeRadius` along +z, `shapeLength` long, along +z
    };
    /// The picture each particle is drawn with.
    enum class Sprite {
        Disc,     // a soft round dot
        Spark,    // a glowing dot with a white-hot core; drawn stretched into a streak
        Star,     // five points
        Flake,    // a six-armed snowflake
        Shard,    // a long thin diamond of ice, pointing along its length
        Ring,     // a thin circle: a shock front
        Bubble,   // a clear disc with a bright rim: a sphere seen from anywhere
        Smoke,    // a ragged puff, shaded
        Droplet,  // a drop with its round head forward
        Cross,    // a plus sign
    };
    static constexpr int kSpriteCount = 10;
    /// How a particle's colour meets what is behind it.
    enum class Blend {
        Alpha,     // covers by its opacity: smoke, blood, poison
        Additive,  // adds its light: fire, sparks, glows
    };
    /// The plane a particle's picture lies in.
    enum class Alignment {
        Camera,    // faces the camera, turned by its rotation
        Velocity,  // stretched along its velocity (`stretch`), facing the camera as far as it can
        Emitter,   // across the emitter's +z, as the emitter turns now (an upward +z lays it on the ground)
    };
    enum class SimulationSpace {
        Local,  // particles move with the emitter
        World,  // particles stay where they were emitted
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Settings {
        float duration = 5.0f;  // seconds of one emission cycle (> 0)
        bool loop = true;       // cycles again at the end; otherwise emission ends with the cycle
        bool playOnAwake = true;
        ParticleRange startLifetime{5.0f};  // seconds
        ParticleRange startSpeed{5.0f};     // units per second
        ParticleRange startSize{1.0f};      // units
        Color startColor = Color::white();
        std::optional<Color> endColor;  // colour over life: reached at death
        float endSizeFactor = 1.0f;     // size over life: start size times this at death
        // Colour over life when not empty: the start colour times the keys,
        // interpolated (in time order); it takes the place of endColor.
        std::vector<ParticleColorKey> colorOverLife;
        // Size over life when not empty: the start size times the keys; it
        // takes the place of endSizeFactor.
        std::vector<ParticleSizeKey> sizeOverLife;
        float gravityModifier = 0.0f;       // times 9.81 units/s² toward world -y
        float drag = 0.0f;                  // per second: speed falls as e^(−drag × seconds)
        float orbitSpeed = 0.0f;            // degrees per second around the emitter's +z, through its origin
        ParticleRange startRotation{0.0f};  // degrees
        ParticleRange spinSpeed{0.0f};      // degrees per second
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        float rateOverTime = 10.0f;  // particles per second while emitting
        std::vector<ParticleBurst> bursts;
        Shape shape = Shape::Cone;
        float shapeRadius = 1.0f;     // units: the sphere's radius, the cone's base
        float shapeAngle = 25.0f;     // degrees: the cone's half-angle, the ring's tilt
        float shapeLength = 0.0f;     // units: the column's length along +z
        float shapeThickness = 1.0f;  // share of the sphere's radius emitted from, inward from its surface
        // Drawing.
        Sprite sprite = Sprite::Disc;
        Blend blend = Blend::Alpha;
        Alignment alignment = Alignment::Camera;
        float stretch = 0.0f;  // seconds: a Velocity-aligned particle is drawn this much of its travel long
        std::uint64_t randomSeed = 0;  // non-zero: every Play repeats the same effect
    };

    static constexpr float kGravity = 9.81f;  // units per second squared

    ParticleSystem();
    explicit ParticleSystem(Settings settings);
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    /// The systems enabled on active objects, in the order they were
    /// enabled: what the particles are drawn from.
    static const EnabledList<ParticleSystem>& allEnabled();
    /// The enabled systems that are emitting or have particles alive (and
    /// some that ended this frame): what there may be to draw. An idle system
    /// costs no frame's work.
    static const EnabledList<ParticleSystem>& allShowing();

    /// The settings; changes act from the next frame.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    /// Starts emitting from the start of a cycle; nothing if already emitting.
    /// Particles still alive from an earlier play carry on.
    void Play();
    /// Ends emission; emitted particles finish their course unless cleared.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    /// Removes every particle at once.
    void Clear();
    /// Emits `count` particles now, whether or not the system is playing.
    void Emit(int count);

    /// Emitting, or particles still alive: the effect is still visible.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current emission cycle.
    float time() const { return static_cast<float>(time_); }

    /// The live particles, oldest first, for drawing.
    std::span<const Particle> particles() const { return particles_; }
    /// How a particle looks now: the settings' start colour through colour
    /// over life, and its start size through size over life, units.
    struct Look {
        Color color;
        float size = 1.0f;
    };
    Look LookOf(const Particle& particle) const;
    /// A particle's position in the world, whichever space it is simulated in.
    Vector3 WorldPosition(const Particle& particle) const;
    /// A particle's velocity in the world, units per second.
    Vector3 WorldVelocity(const Particle& particle) const;
    /// The emitter's +z in the world now: the normal of Emitter-aligned pictures.
    Vector3 EmitterAxis() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Awake() override;
    void EngineEnabled() override;
    void EngineDisabled() override;

private:
    // PCG32, private to each system (see the class comment).
    class Generator {
    public:
        void Seed(std::uint64_t seed);
        std::uint32_t Next();
        float Value();  // [0, 1]
        float Range(ParticleRange range) { return range.min + (range.max - range.min) * Value(); }

    private:
        std::uint64_t state_ = 0x853c49e6748fea9bULL;
    };

    void Simulate(float deltaSeconds);
    void Advance(float deltaSeconds);
    void RunEmission(double deltaSeconds);
    void Spawn();
    // Where on the emission shape a new particle starts and which way it goes, in the emitter's space.
    void PlaceOnShape(Vector3& position, Vector3& direction);
    void SeedFromSettings();
    // In and out of the frame's work: the LateUpdate walk and the showing list.
    void Wake();
    void Sleep();

    Settings settings_;

    // Runtime, fresh in every clone.
    std::vector<Particle> particles_;
    Generator random_;
    bool emitting_ = false;
    double time_ = 0.0;         // seconds into the cycle
    double emitBacklog_ = 0.0;  // fractional particles owed by the rate
    EnabledSlot enabledSlot_;
    EnabledSlot showingSlot_;
};

}  // namespace qm
