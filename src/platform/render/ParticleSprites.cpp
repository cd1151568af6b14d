#include "platform/render/ParticleSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace qm {
namespace {

using Sprite = ParticleSystem::Sprite;
static_assert(static_cast<int>(Sprite::Cross) + 1 == ParticleSystem::kSpriteCount,
              "a tile for every picture");

// Edges fade over about a texel and a half of the full-size tile, so the
// shapes stay smooth when the tile is drawn large.
constexpr float kEdge = 0.045f;

struct Point {
    float x;
    float y;
};

float Length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

float Smoothstep(float from, float to, float x) {
    const float t = Mathf::Clamp01((x - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Full inside a shape of signed distance `d` (negative inside), none outside.
float Inside(float d) { return 1.0f - Smoothstep(-kEdge, kEdge, d); }

// Distance from `p` to the segment a–b.
float Segment(Point p, Point a, Point b) {
    const Point pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    const float h = Mathf::Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// A five-pointed star of outer radius `r`, point up; `inner` sets how deep
// the notches cut (the distance function of a regular star, by folding).
float StarDistance(Point p, float r, float inner) {
    const Point k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::abs(p.x);
    float fold = 2.0f * std::max(0.0f, k1.x * p.x + k1.y * p.y);
    p = {p.x - fold * k1.x, p.y - fold * k1.y};
    fold = 2.0f * std::max(0.0f, k2.x * p.x + k2.y * p.y);
    p = {p.x - fold * k2.x, p.y - fold * k2.y};
    p.x = std::abs(p.x);
    p.y -= r;
    const Point ba{inner * -k1.y - 0.0f, inner * k1.x - 1.0f};
    const float h = Mathf::Clamp((p.x * ba.x + p.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return Length({p.x - ba.x * h, p.y - ba.y * h}) * (side < 0.0f ? -1.0f : 1.0f);
}

// Value noise on a lattice of `cells` per tile, hashed from whole numbers.
float Lattice(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smoothstep(0.0f, 1.0f, x - fx), ty = Smoothstep(0.0f, 1.0f, y - fy);
    const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
    const float c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return Mathf::Lerp(Mathf::Lerp(a, b, tx), Mathf::Lerp(c, d, tx), ty);
}

// Three octaves, in [0, 1].
float Billows(float u, float v) {
    return (Noise(u * 2.5f + 7.0f, v * 2.5f + 3.0f) * 4.0f + Noise(u * 5.0f + 1.0f, v * 5.0f + 9.0f) * 2.0f +
            Noise(u * 10.0f + 5.0f, v * 10.0f + 2.0f)) /
           7.0f;
}

Color Texel(float coverage, float hot = 0.0f, float shade = 1.0f) {
    return {Mathf::Clamp01(coverage), Mathf::Clamp01(hot), Mathf::Clamp01(shade), 1.0f};
}

Color Snowflake(Point p, float d) {
    // Fold into one arm along +x: six arms 60 degrees apart, mirrored.
    float angle = std::atan2(p.y, p.x);
    const float sector = Mathf::PI / 3.0f;
    angle = std::fmod(angle + 2.0f * Mathf::PI, sector);
    if (angle > sector * 0.5f) angle = sector - angle;
    const Point q{d * std::cos(angle), d * std::sin(angle)};
    float dist = Segment(q, {0.0f, 0.0f}, {0.88f, 0.0f});
    // Two pairs of branches toward the tip.
    for (const float at : {0.42f, 0.66f}) {
        const float reach = 0.92f - at;
        dist = std::min(dist, Segment(q, {at, 0.0f}, {at + reach * 0.5f, reach * 0.866f}));
    }
    return Texel(Inside(dist - 0.075f), Inside(d - 0.18f) * 0.8f);
}

Color Teardrop(Point p) {
    // A round head at +x, tapering to a point toward −x.
    constexpr float head = 0.34f, radius = 0.5f, tail = -0.92f;
    float dist = Length({p.x - head, p.y}) - radius;
    if (p.x < head && p.x > tail) {
        const float t = (p.x - tail) / (head - tail);
        dist = std::min(dist, std::abs(p.y) - radius * std::pow(t, 0.9f));
    }
    const float shine = std::exp(-((p.x - 0.45f) * (p.x - 0.45f) + (p.y - 0.2f) * (p.y - 0.2f)) * 60.0f);
    return Texel(Inside(dist), shine * 0.7f, 0.75f + 0.25f * Mathf::Clamp01(p.y + 0.5f));
}

Color Puff(Point p, float d) {
    // Averaged octaves crowd around a half; spread them back out.
    const float billows = Mathf::Clamp01((Billows(p.x, p.y) - 0.5f) * 2.4f + 0.5f);
    const float body = 1.0f - Smoothstep(0.1f, 0.92f, d + (billows - 0.5f) * 0.5f);
    // Lit from above: the top of a puff brighter than its belly.
    const float light = 0.6f + 0.3f * billows + 0.1f * p.y;
    return Texel(body * (0.55f + 0.65f * billows), 0.0f, light);
}

float MipAverage(const Bitmap& above, int x, int y, int channel) {
    int sum = 0;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            sum += above.rgba[(static_cast<std::size_t>(2 * y + dy) * static_cast<std::size_t>(above.width) +
                               static_cast<std::size_t>(2 * x + dx)) *
                                  4 +
                              static_cast<std::size_t>(channel)];
        }
    }
    return static_cast<float>(sum) / 4.0f;
}

}  // namespace

Color ParticleSprites::Masks(Sprite sprite, float u, float v) {
    const Point p{u, v};
    const float d = Length(p);
    if (d >= 1.0f && sprite != Sprite::Shard && sprite != Sprite::Cross) return Texel(0.0f);
    switch (sprite) {
        case Sprite::Disc:
            // The plain soft dot every effect had before it chose a picture.
            return Texel(1.0f - Smoothstep(0.5f, 1.0f, d));
        case Sprite::Spark:
            return Texel(std::exp(-d * d * 4.0f) * (1.0f - d), std::exp(-d * d * 20.0f));
        case Sprite::Star: {
            const float glow = 0.3f * std::exp(-d * d * 5.0f) * (1.0f - d);
            return Texel(std::max(Inside(StarDistance(p, 0.9f, 0.42f)), glow), std::exp(-d * d * 14.0f));
        }
        case Sprite::Flake:
            return Snowflake(p, d);
        case Sprite::Shard: {
            // A long diamond, lit along one face.
            const float dist = (std::abs(u) / 0.88f + std::abs(v) / 0.24f - 1.0f) * 0.22f;
            return Texel(Inside(dist), std::exp(-v * v * 300.0f) * (1.0f - std::abs(u)) * 0.8f,
                         v > 0.0f ? 1.0f : 0.72f);
        }
        case Sprite::Ring:
            return Texel(
                Inside(std::abs(d - 0.8f) - 0.07f) + (d < 0.8f ? 0.18f * Smoothstep(0.4f, 0.8f, d) : 0.0f),
                Inside(std::abs(d - 0.8f) - 0.02f) * 0.5f);
        case Sprite::Bubble: {
            const float rim =
                std::pow(Smoothstep(0.45f, 0.93f, d), 2.0f) * (1.0f - Smoothstep(0.93f, 1.0f, d));
            const float shine = std::exp(-((u + 0.38f) * (u + 0.38f) + (v - 0.38f) * (v - 0.38f)) * 40.0f);
            return Texel(0.1f + 0.9f * rim + 0.6f * shine, shine);
        }
        case Sprite::Smoke:
            return Puff(p, d);
        case Sprite::Droplet:
            return Teardrop(p);
        case Sprite::Cross: {
            const auto bar = [](float along, float across) {
                return std::max(std::abs(along) - 0.78f, std::abs(across) - 0.24f);
            };
            const float dist = std::min(bar(u, v), bar(v, u)) - 0.04f;
            return Texel(Inside(dist), Inside(std::max(std::abs(u), std::abs(v)) - 0.2f) * 0.6f);
        }
    }
    return Texel(0.0f);
}

Bitmap ParticleSprites::Atlas() {
    Bitmap atlas(kColumns * kTile, kRows * kTile);
    for (int s = 0; s < ParticleSystem::kSpriteCount; ++s) {
        const int left = (s % kColumns) * kTile, top = (s / kColumns) * kTile;
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                // Texel centres; a margin of a texel keeps every picture off its tile's edge.
                const float u = ((static_cast<float>(x) + 0.5f) / kTile * 2.0f - 1.0f) * 1.03f;
                const float v = (1.0f - (static_cast<float>(y) + 0.5f) / kTile * 2.0f) * 1.03f;
                atlas.SetPixel(left + x, top + y, Masks(static_cast<Sprite>(s), u, v));
            }
        }
    }
    return atlas;
}

std::vector<Bitmap> ParticleSprites::MipChain() {
    std::vector<Bitmap> chain;
    chain.push_back(Atlas());
    for (int level = 1; level <= kMipLevels; ++level) {
        const Bitmap& above = chain.back();
        Bitmap below(above.width / 2, above.height / 2);
        for (int y = 0; y < below.height; ++y) {
            for (int x = 0; x < below.width; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    below.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(below.width) +
                                static_cast<std::size_t>(x)) *
                                   4 +
                               static_cast<std::size_t>(channel)] =
                        static_cast<std::uint8_t>(MipAverage(above, x, y, channel) + 0.5f);
                }
            }
        }
        chain.push_back(std::move(below));
    }
    return chain;
}

}  // namespace qm
