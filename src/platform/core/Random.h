#pragma once

#include <cstdint>
#include <functional>

namespace qm {

/// The process-wide random generator (PCG32) with the engine's own mapping
/// from raw draws to ranges, so a seed gives the same game on every machine
/// and standard library.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(std::uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends reachable.
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends reachable.
    static float value();
    /// The next raw 32-bit draw.
    static std::uint32_t NextRaw();

    // The mappings, exposed so their ends can be checked exactly.
    static int MapInt(std::uint32_t raw, int minInclusive, int maxExclusive);
    static float MapFloat(std::uint32_t raw, float minInclusive, float maxInclusive);

    /// Replaces the generator with `source` until the returned guard is
    /// destroyed (tests script exact draws with it).
    class ScopedSource {
    public:
        explicit ScopedSource(std::function<std::uint32_t()> source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        std::function<std::uint32_t()> previous_;
    };
    /// The raw value that makes Range(minInclusive, maxExclusive) give `result`.
    static std::uint32_t RawFor(int result, int minInclusive, int maxExclusive);
};

}  // namespace qm
