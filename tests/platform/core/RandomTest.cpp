/*
 * Checks how raw 32-bit values map onto integer and float ranges, and how the source of those
 * values is chosen. MapInt and MapFloat are tested directly at their extremes, RawFor as the way
 * back from a result, and Range through a seeded or a scripted source.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace qm {
namespace {

TEST(Random, IntegerRangeExcludesTheTopAndReachesBothEnds) {
    EXPECT_EQ(Random::MapInt(0u, 0, 100), 0);
    EXPECT_EQ(Random::MapInt(0xFFFFFFFFu, 0, 100), 99);
    EXPECT_EQ(Random::MapInt(0xFFFFFFFFu, 1000, 9000), 8999);
    EXPECT_EQ(Random::MapInt(0xFFFFFFFFu, -5, 5), 4);
    EXPECT_EQ(Random::MapInt(12345u, 7, 7), 7) << "an empty range gives its low end";
    EXPECT_EQ(Random::MapInt(12345u, 9, 3), 9);

    // A fixed seed makes the run repeatable; 2000 draws over ten values average 200 each, ample to
    // see all ten.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(Random::MapFloat(0u, -2.0f, 3.0f), -2.0f);
    EXPECT_EQ(Random::MapFloat(0xFFFFFFFFu, -2.0f, 3.0f), 3.0f);
    EXPECT_EQ(Random::MapFloat(0xFFFFFFFFu, 0.0f, 1.0f), 1.0f);
    // Half of the 32-bit range, hence close to 0.5.
    float mid = Random::MapFloat(0x80000000u, 0.0f, 1.0f);
    EXPECT_NEAR(mid, 0.5f, 1e-6f);
}

TEST(Random, RawForGivesTheWantedResult) {
    // RawFor need only give some raw value that maps back to the result; the scripted source below
    // depends on that.
    for (int result : {0, 1, 50, 98, 99})
        EXPECT_EQ(Random::MapInt(Random::RawFor(result, 0, 100), 0, 100), result);
    for (int result : {1000, 4321, 8999}) {
        EXPECT_EQ(Random::MapInt(Random::RawFor(result, 1000, 9000), 1000, 9000), result);
    }
}

TEST(Random, SeedRepeatsTheSequenceAndScopedSourceScriptsIt) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(Random::Range(0, 1000000));
        return values;
    };
    Random::InitState(99);
    auto first = draw();
    Random::InitState(99);
    EXPECT_EQ(draw(), first);
    Random::InitState(100);
    EXPECT_NE(draw(), first);

    {
        std::vector<std::uint32_t> script{Random::RawFor(0, 0, 100), Random::RawFor(99, 0, 100)};
        std::size_t next = 0;
        // Captures script and next by reference, so both are declared first and outlive it.
        Random::ScopedSource scripted([&] { return script[next++ % script.size()]; });
        EXPECT_EQ(Random::Range(0, 100), 0);
        EXPECT_EQ(Random::Range(0, 100), 99);
    }
    Random::InitState(99);
    EXPECT_EQ(draw(), first) << "the generator is back once the script ends";
}

}  // namespace
}  // namespace qm
