#include "platform/render/ParticleSprites.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

using Sprite = ParticleSystem::Sprite;

struct Spot {
    float u;
    float v;
};

TEST(ParticleSprites, EachPictureCoversItsShapeAndLeavesTheRestClear) {
    // Coverage (the red mask) where each shape must be and where it must not.
    const struct {
        Sprite sprite;
        std::vector<Spot> covered;
        std::vector<Spot> clear;
    } cases[] = {
        {Sprite::Disc, {{0, 0}, {0.4f, 0}}, {{0.97f, 0}, {0.8f, 0.8f}}},
        {Sprite::Star, {{0, 0}, {0, 0.8f}, {0.76f, 0.25f}}, {{0, -0.8f}, {0.5f, 0.68f}}},  // points up
        {Sprite::Flake,
         {{0, 0}, {0.8f, 0}, {0.4f, 0.69f}},
         {{0.26f, 0.15f}, {0.85f, 0.49f}}},                                // between arms
        {Sprite::Shard, {{0, 0}, {0.7f, 0}}, {{0, 0.4f}, {0.5f, 0.25f}}},  // long along u
        {Sprite::Ring, {{0.8f, 0}, {0, -0.8f}}, {{0, 0}, {0.98f, 0}}},
        {Sprite::Droplet, {{0.6f, 0}, {-0.4f, 0}}, {{-0.4f, 0.35f}, {0.95f, 0.5f}}},  // head toward +u
        {Sprite::Cross, {{0, 0}, {0.7f, 0}, {0, -0.7f}}, {{0.6f, 0.6f}, {-0.6f, 0.6f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sprite));
        for (const Spot& s : c.covered)
            EXPECT_GT(ParticleSprites::Masks(c.sprite, s.u, s.v).r, 0.6f) << s.u << "," << s.v;
        for (const Spot& s : c.clear)
            EXPECT_LT(ParticleSprites::Masks(c.sprite, s.u, s.v).r, 0.1f) << s.u << "," << s.v;
    }
    // A bubble is clear inside and bright at its rim; a spark is hot at its heart.
    EXPECT_GT(ParticleSprites::Masks(Sprite::Bubble, 0.9f, 0).r,
              3.0f * ParticleSprites::Masks(Sprite::Bubble, 0, 0).r);
    EXPECT_GT(ParticleSprites::Masks(Sprite::Spark, 0, 0).g, 0.9f);
}

TEST(ParticleSprites, TheAtlasIsTheSameEveryTimeAndItsLevelsHalveDown) {
    const std::vector<Bitmap> chain = ParticleSprites::MipChain();
    ASSERT_EQ(static_cast<int>(chain.size()), ParticleSprites::kMipLevels + 1);
    EXPECT_EQ(chain[0].rgba, ParticleSprites::Atlas().rgba);
    for (std::size_t level = 1; level < chain.size(); ++level) {
        EXPECT_EQ(chain[level].width * 2, chain[level - 1].width);
        EXPECT_EQ(chain[level].height * 2, chain[level - 1].height);
    }
    // No picture reaches its tile's edge, so no level bleeds one tile into the next.
    const Bitmap& top = chain[0];
    constexpr int tile = ParticleSprites::kTile;
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            if (x % tile != 0 && x % tile != tile - 1 && y % tile != 0 && y % tile != tile - 1) continue;
            ASSERT_LT(top.GetPixel(x, y).r, 0.02f) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace qm
