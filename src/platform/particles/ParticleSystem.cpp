#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace qm {
namespace {

// A cycle this short would spin the emission loop; no effect is authored this fast.
constexpr double kMinDuration = 0.001;  // seconds
// A stalled frame replays at most this many cycles of bursts.
constexpr int kMaxCyclesPerFrame = 64;

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// One frame's turn of particles about an orbit's axis through `pivot` (in
// the simulation space): the rotation's matrix, worked out once a frame.
struct OrbitTurn {
    bool active = false;
    Vector3 rows[3];
    Vector3 pivot;

    OrbitTurn() = default;
    OrbitTurn(float degrees, Vector3 axis, Vector3 around);
    void Apply(Vector3& position, Vector3& velocity) const;
};

// A system's colour and size over life.
class Over {
public:
    explicit Over(const ParticleSystem::Settings& settings);
    // Inlined into the particle loop: returned through the stack, a colour
    // costs more than working it out.
    [[gnu::always_inline]] inline Color ColorAt(Color start, float life) const;
    [[gnu::always_inline]] inline float SizeFactorAt(float life) const;

private:
    std::span<const ParticleColorKey> colors_;
    std::span<const ParticleSizeKey> sizes_;
    std::optional<Color> endColor_;
    float endSizeFactor_;
};

OrbitTurn::OrbitTurn(float degrees, Vector3 axis, Vector3 around) : active(true), pivot(around) {
    // The rotation's matrix, by rows, so each particle costs nine products.
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    rows[0] = q * Vector3::right();
    rows[1] = q * Vector3::up();
    rows[2] = q * Vector3::forward();
    // rows[] now hold the turned axes (the matrix's columns); transpose.
    const Vector3 x = rows[0], y = rows[1], z = rows[2];
    rows[0] = {x.x, y.x, z.x};
    rows[1] = {x.y, y.y, z.y};
    rows[2] = {x.z, y.z, z.z};
}

void OrbitTurn::Apply(Vector3& position, Vector3& velocity) const {
    const auto turn = [this](Vector3 v) {
        return Vector3{Vector3::Dot(rows[0], v), Vector3::Dot(rows[1], v), Vector3::Dot(rows[2], v)};
    };
    position = pivot + turn(position - pivot);
    velocity = turn(velocity);
}

Over::Over(const ParticleSystem::Settings& settings)
    : colors_(settings.colorOverLife),
      sizes_(settings.sizeOverLife),
      endColor_(settings.endColor),
      endSizeFactor_(settings.endSizeFactor) {}

inline Color Over::ColorAt(Color start, float life) const {
    if (colors_.empty()) return endColor_ ? Color::Lerp(start, *endColor_, life) : start;
    std::size_t i = 0;
    while (i + 1 < colors_.size() && life > colors_[i + 1].time) ++i;
    Color key = colors_[i].color;
    if (i + 1 < colors_.size() && life > colors_[i].time) {
        const ParticleColorKey& a = colors_[i];
        const ParticleColorKey& b = colors_[i + 1];
        const float span = b.time - a.time;
        key = span > 0.0f ? Color::Lerp(a.color, b.color, (life - a.time) / span) : b.color;
    }
    return {start.r * key.r, start.g * key.g, start.b * key.b, start.a * key.a};
}

inline float Over::SizeFactorAt(float life) const {
    if (sizes_.empty()) return Mathf::LerpUnclamped(1.0f, endSizeFactor_, life);
    std::size_t i = 0;
    while (i + 1 < sizes_.size() && life > sizes_[i + 1].time) ++i;
    if (i + 1 == sizes_.size() || life <= sizes_[i].time) return sizes_[i].factor;
    const ParticleSizeKey& a = sizes_[i];
    const ParticleSizeKey& b = sizes_[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? Mathf::LerpUnclamped(a.factor, b.factor, (life - a.time) / span) : b.factor;
}

OrbitTurn OrbitStep(const ParticleSystem::Settings& settings, const Transform& emitter, float dt) {
    if (settings.orbitSpeed == 0.0f) return {};
    const float degrees = settings.orbitSpeed * dt;
    if (settings.simulationSpace == ParticleSystem::SimulationSpace::Local)
        return OrbitTurn(degrees, Vector3::forward(), {});
    return OrbitTurn(degrees, emitter.forward(), emitter.position());
}

}  // namespace

// ---- generator ----

void ParticleSystem::Generator::Seed(std::uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t ParticleSystem::Generator::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ParticleSystem::Generator::Value() {
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
}

// ---- the component ----

namespace {
EnabledList<ParticleSystem>& Enabled() {
    static EnabledList<ParticleSystem> systems;
    return systems;
}
EnabledList<ParticleSystem>& Showing() {
    static EnabledList<ParticleSystem> systems;
    return systems;
}
}  // namespace

ParticleSystem::ParticleSystem() { SeedFromSettings(); }

ParticleSystem::~ParticleSystem() {
    Enabled().Remove(enabledSlot_);
    Showing().Remove(showingSlot_);
}

const EnabledList<ParticleSystem>& ParticleSystem::allEnabled() { return Enabled(); }

const EnabledList<ParticleSystem>& ParticleSystem::allShowing() { return Showing(); }

void ParticleSystem::EngineEnabled() {
    Enabled().Add(*this, enabledSlot_);
    if (isPlaying()) Showing().Add(*this, showingSlot_);
}

void ParticleSystem::EngineDisabled() {
    Enabled().Remove(enabledSlot_);
    Showing().Remove(showingSlot_);
}

// Most of a fighter's effects are idle most of the time (36 systems a fighter,
// a thousand fighters): an idle one leaves the frame's walk and the drawing
// list, and Play or Emit brings it back.
void ParticleSystem::Wake() {
    ResumeLateUpdate();
    if (isActiveAndEnabled()) Showing().Add(*this, showingSlot_);
}

void ParticleSystem::Sleep() {
    PauseLateUpdate();
    Showing().Remove(showingSlot_);
}

ParticleSystem::ParticleSystem(Settings settings) : settings_(std::move(settings)) { SeedFromSettings(); }

ParticleSystem::ParticleSystem(const ParticleSystem& other) : Component(other), settings_(other.settings_) {
    SeedFromSettings();
}

void ParticleSystem::SeedFromSettings() {
    if (settings_.randomSeed != 0) random_.Seed(settings_.randomSeed);
}

// Systems that wake in a scene, counted: the n-th to wake draws the n-th
// sequence. (Seeding from the handle made a replay's effects differ from the
// recording's whenever an object without particles came between them.)
namespace {
struct ParticleSeeds {
    explicit ParticleSeeds(Scene&) {}
    std::uint64_t woken = 0;
};
}  // namespace

void ParticleSystem::Awake() {
    if (settings_.randomSeed != 0) return;
    Scene* scene = gameObject().scene();
    const std::uint64_t n = scene ? ++scene->Service<ParticleSeeds>().woken : 0;
    random_.Seed(SplitMix(n));
}

void ParticleSystem::Play() {
    if (emitting_) return;
    if (settings_.randomSeed != 0) random_.Seed(settings_.randomSeed);
    emitting_ = true;
    time_ = 0.0;
    emitBacklog_ = 0.0;
    Wake();
    // Bursts at time 0 belong to the first frame of the cycle; they are taken
    // by the next emission step, which covers [0, dt).
}

void ParticleSystem::Stop(StopBehavior behavior) {
    emitting_ = false;
    emitBacklog_ = 0.0;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) Spawn();
    Wake();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return settings_.simulationSpace == SimulationSpace::World
               ? particle.position
               : transform().TransformPoint(particle.position);
}

void ParticleSystem::OnEnable() {
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // A hidden effect leaves nothing behind to reappear half-finished when shown.
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::LateUpdate() {
    if (isPlaying()) Simulate(Time::deltaTime());
    if (!isPlaying()) Sleep();
}

void ParticleSystem::Simulate(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds)) return;
    Advance(deltaSeconds);
    if (emitting_) RunEmission(static_cast<double>(deltaSeconds));
}

void ParticleSystem::Advance(float dt) {
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    if (particles_.empty()) return;
    Vector3 gravity = Vector3::down() * (kGravity * settings_.gravityModifier);
    // Most effects fall not at all: the walk up the emitter's hierarchy is spared them.
    if (settings_.simulationSpace == SimulationSpace::Local && settings_.gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    const Vector3 fall = gravity * dt;
    const float keep = settings_.drag > 0.0f ? std::exp(-settings_.drag * dt) : 1.0f;
    const OrbitTurn orbit = OrbitStep(settings_, transform(), dt);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        if (orbit.active) orbit.Apply(p.position, p.velocity);
        p.rotation += p.spin * dt;
    }
}

ParticleSystem::Look ParticleSystem::LookOf(const Particle& particle) const {
    const Over over(settings_);
    const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return {over.ColorAt(settings_.startColor, life), particle.startSize * over.SizeFactorAt(life)};
}

Vector3 ParticleSystem::WorldVelocity(const Particle& particle) const {
    return settings_.simulationSpace == SimulationSpace::World
               ? particle.velocity
               : transform().TransformDirection(particle.velocity);
}

Vector3 ParticleSystem::EmitterAxis() const { return transform().forward(); }

void ParticleSystem::RunEmission(double dt) {
    const double duration = std::max(static_cast<double>(settings_.duration), kMinDuration);
    double from = time_;
    double left = dt;
    int owed = 0;
    for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
        const double to = std::min(from + left, duration);
        // Half-open [from, to): a burst on a frame boundary belongs to the later frame.
        for (const ParticleBurst& burst : settings_.bursts) {
            const double at = static_cast<double>(burst.time);
            if (at >= from && at < to) owed += std::max(0, burst.count);
        }
        emitBacklog_ += static_cast<double>(std::max(0.0f, settings_.rateOverTime)) * (to - from);
        left -= to - from;
        if (to < duration) {
            time_ = to;
            break;
        }
        if (!settings_.loop) {
            time_ = duration;
            emitting_ = false;
            break;
        }
        from = 0.0;
        time_ = 0.0;
        if (left <= 0.0) break;
    }
    // The slack keeps "10 per second for 1 s" at 10 when the frame slices sum to a hair under 1 s.
    const double whole = std::floor(emitBacklog_ + 1e-9);
    emitBacklog_ -= whole;
    owed += static_cast<int>(std::min(whole, static_cast<double>(settings_.maxParticles)));
    Emit(owed);
}

void ParticleSystem::PlaceOnShape(Vector3& position, Vector3& direction) {
    const auto unitVector = [this] {
        const float z = 2.0f * random_.Value() - 1.0f;
        const float angle = 2.0f * Mathf::PI * random_.Value();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3{r * std::cos(angle), r * std::sin(angle), z};
    };
    switch (settings_.shape) {
        case Shape::Point:
            direction = unitVector();
            break;
        case Shape::Sphere: {
            direction = unitVector();
            // Even through the shell between the surface and `shapeThickness` of the radius in.
            const float thickness = Mathf::Clamp01(settings_.shapeThickness);
            const float inner = 1.0f - thickness;
            const float fill = inner * inner * inner;
            position =
                direction * (settings_.shapeRadius * std::cbrt(fill + (1.0f - fill) * random_.Value()));
            break;
        }
        case Shape::Cone: {
            const float r = settings_.shapeRadius * std::sqrt(random_.Value());  // even over the disc
            const float around = 2.0f * Mathf::PI * random_.Value();
            position = {r * std::cos(around), r * std::sin(around), 0.0f};
            // Even over the spherical cap within the half-angle.
            const float cosHalf = std::cos(Mathf::Clamp(settings_.shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
            const float cosTilt = 1.0f - random_.Value() * (1.0f - cosHalf);
            const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
            const float spin = 2.0f * Mathf::PI * random_.Value();
            direction = {sinTilt * std::cos(spin), sinTilt * std::sin(spin), cosTilt};
            break;
        }
        case Shape::Ring: {
            const float around = 2.0f * Mathf::PI * random_.Value();
            const Vector3 outward{std::cos(around), std::sin(around), 0.0f};
            const float tilt = settings_.shapeAngle * Mathf::Deg2Rad;
            position = outward * settings_.shapeRadius;
            direction = outward * std::cos(tilt) + Vector3::forward() * std::sin(tilt);
            break;
        }
        case Shape::Column: {
            const float r =
                settings_.shapeRadius * std::sqrt(random_.Value());  // even over the cross-section
            const float around = 2.0f * Mathf::PI * random_.Value();
            position = {r * std::cos(around), r * std::sin(around), settings_.shapeLength * random_.Value()};
            direction = Vector3::forward();
            break;
        }
    }
}

void ParticleSystem::Spawn() {
    if (particleCount() >= settings_.maxParticles) return;
    Vector3 position;
    Vector3 direction;
    PlaceOnShape(position, direction);

    Particle particle;
    const float speed = random_.Range(settings_.startSpeed);
    if (settings_.simulationSpace == SimulationSpace::World) {
        particle.position = transform().TransformPoint(position);
        particle.velocity = transform().TransformDirection(direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    particle.lifetime = std::max(random_.Range(settings_.startLifetime), 1e-4f);
    particle.startSize = random_.Range(settings_.startSize);
    // A constant takes no draw, so settings without a turn keep their sequence.
    const auto drawn = [this](ParticleRange range) {
        return range.min == range.max ? range.min : random_.Range(range);
    };
    particle.rotation = drawn(settings_.startRotation) * Mathf::Deg2Rad;
    particle.spin = drawn(settings_.spinSpeed) * Mathf::Deg2Rad;
    particles_.push_back(particle);
}

}  // namespace qm
