#pragma once

#include <cstdint>

namespace qm::tools {

/// Integer hash of a lattice point and a seed: the same number on every
/// machine and every run (no library generator, whose sequence may differ).
std::uint32_t Hash(int x, int y, std::uint32_t seed);
/// The hash as a number in [0, 1).
float Hash01(int x, int y, std::uint32_t seed);

/// Value noise in [0, 1] that repeats every `period` lattice cells, sampled
/// at (x, y) in cells; smooth between the lattice points.
float TiledNoise(float x, float y, int period, std::uint32_t seed);
/// The same with its own period across (x) and down (y): streaks when they differ.
float TiledNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);

/// Sum of `octaves` layers of tiled noise, each twice as fine and half as
/// strong as the one before, normalised to [0, 1]. (u, v) in [0, 1) of the
/// picture; `period` is the coarsest layer's cells across the picture.
float TiledFractal(float u, float v, int period, int octaves, std::uint32_t seed);

/// A small deterministic generator for layouts (widths of stones and the like).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// A number in [0, 1).
    float Next();
    /// A number in [a, b).
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t state_;
};

}  // namespace qm::tools
