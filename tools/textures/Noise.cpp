/*
 * Turns integer lattice points into repeatable pseudo-random numbers and blends them into noise
 * that tiles. Hash feeds Hash01, which gives TiledNoise its corner values, and TiledFractal stacks
 * layers of that; these keep no state. Dice is separate: it steps through a sequence, so its
 * results depend on the order of draws.
 */
#include "Noise.h"

#include <cmath>

namespace qm::tools {
namespace {

int Wrap(int i, int period) {
    // % keeps the sign of i: -1 with period 16 gives -1, which is lifted to 15.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    // A mix of multiplications and shifts with good avalanche (lowbias32).
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Hash01(int x, int y, std::uint32_t seed) {
    // 24 bits fit a float exactly; the full 32 could round up to 1.0.
    return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

float TiledNoise(float x, float y, int period, std::uint32_t seed) {
    return TiledNoise(x, y, period, period, seed);
}

float TiledNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    // The right neighbour wraps too: with period 16, x = 15.5 blends columns 15 and 0, which
    // closes the seam.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float TiledFractal(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * TiledNoise(u * static_cast<float>(period), v * static_cast<float>(period), period,
                                   seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        weight *= 0.5f;
        // Doubling keeps the period whole, so the finer layers tile as well.
        period *= 2;
    }
    return sum / total;
}

float Dice::Next() {
    // xorshift32: a fixed sequence from the seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

}  // namespace qm::tools
