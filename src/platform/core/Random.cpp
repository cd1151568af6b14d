#include "platform/core/Random.h"

#include <chrono>

namespace qm {
namespace {

// PCG32 (XSH RR): small, fast and with a well-studied output; the stream is
// fixed so a seed alone decides the sequence.
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

struct RandomState {
    Pcg32 generator;
    std::function<std::uint32_t()> override;
    RandomState() {
        generator.Seed(
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { State().generator.Seed(seed); }

std::uint32_t Random::NextRaw() {
    RandomState& state = State();
    return state.override ? state.override() : state.generator.Next();
}

// Multiply-shift: raw spreads evenly over the range (bias below 2^-32 per
// value for game-sized ranges), and raw 0 gives the low end.
int Random::MapInt(std::uint32_t raw, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(raw) * span) >> 32);
    return static_cast<int>(minInclusive + offset);
}

// 24 bits of the draw over [0, 2^24 - 1] so that both 0 and 1 are reachable
// and every step is exactly representable in a float.
float Random::MapFloat(std::uint32_t raw, float minInclusive, float maxInclusive) {
    float unit = static_cast<float>(raw >> 8) / 16777215.0f;
    if (unit >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return MapInt(NextRaw(), minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return MapFloat(NextRaw(), minInclusive, maxInclusive);
}
float Random::value() { return MapFloat(NextRaw(), 0.0f, 1.0f); }

std::uint32_t Random::RawFor(int result, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return 0;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(result) - minInclusive);
    // The smallest raw whose product lands in the wanted bucket.
    std::uint64_t raw = ((offset << 32) + span - 1) / span;
    return static_cast<std::uint32_t>(raw > 0xFFFFFFFFull ? 0xFFFFFFFFull : raw);
}

Random::ScopedSource::ScopedSource(std::function<std::uint32_t()> source)
    : previous_(std::move(State().override)) {
    State().override = std::move(source);
}

Random::ScopedSource::~ScopedSource() { State().override = std::move(previous_); }

}  // namespace qm
