/*
 * Tests the static Random generator: repeatable sequences, saved states, the limits of integer and
 * float ranges, and the shapes of the geometric draws. All draws advance one shared state, so each
 * test seeds or sets that state before drawing and does not depend on which test ran earlier.
 * Adding a draw in the middle of a test shifts the values that follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

// Reseeds on each call, so the same seed gives the same list whatever was drawn in between.
std::vector<int> Draws(int seed, int count) {
    Random::InitState(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Range(0, 1000));
    return values;
}

}  // namespace

TEST(Random, SeedFixesTheSequence) {
    // Pinned: shipped content (stage choices) depends on these exact draws.
    EXPECT_EQ(Draws(42, 8), (std::vector<int>{683, 962, 395, 347, 394, 932, 535, 16}));
    EXPECT_EQ(Draws(-7, 8), (std::vector<int>{592, 474, 262, 174, 673, 11, 24, 334}));
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    EXPECT_NE(Draws(42, 50), Draws(43, 50));
}

TEST(Random, SavedStateReplaysTheSequence) {
    Random::InitState(5);
    // One draw moves the generator off its seeded start, so the saved state lies inside the
    // sequence.
    Random::Range(0, 10);
    const Random::State saved = Random::GetState();
    const float first = Random::value();
    const int second = Random::Range(-100, 100);
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), first);
    EXPECT_EQ(Random::Range(-100, 100), second);

    const Random::State afterReplay = Random::GetState();
    // The default state is refused with an exception, and the generator must stay where the replay
    // left it.
    EXPECT_THROW(Random::SetState(Random::State{}), std::invalid_argument);
    EXPECT_EQ(Random::GetState(), afterReplay) << "a rejected state must not be taken";
}

TEST(Random, IntegerRangeExcludesTheTop) {
    Random::InitState(1);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        const int v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        // Shifts -2..1 to the indexes 0..3. The assertions before it end the test before a stray
        // value could index outside the array.
        ++counts[v + 2];
    }
    // An even spread gives 40000 / 4 = 10000 per value with a standard deviation of about 87, so
    // 400 is a wide margin; the fixed seed makes the counts repeatable.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);

    // Empty and reversed ranges return the first argument, and a range of width one has a single
    // possible result.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(7, 8), 7);
    // The width of this range does not fit in an int, so it catches range arithmetic that
    // overflows.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // States whose next draw is the lowest and the highest 23-bit value.
    const Random::State lowest{0, 1, 1, 0};
    const Random::State highest{0, 1, 1, 0x7FFFF0};
    struct Case {
        float min, max;
    };
    // The ends must be hit exactly despite rounding, even for 0.1 to 0.3. Reversed bounds are
    // allowed: with {3, -3} the lowest draw gives 3 and the highest -3, which is why the loop
    // below sorts the bounds first.
    const Case cases[] = {{0, 1}, {-5, 5}, {0.1f, 0.3f}, {2, 2}, {3, -3}, {-1e30f, 1e30f}};
    for (const Case& c : cases) {
        Random::SetState(lowest);
        EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
        Random::SetState(highest);
        EXPECT_EQ(Random::Range(c.min, c.max), c.max) << c.min << ".." << c.max;

        Random::InitState(9);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, std::min(c.min, c.max));
            ASSERT_LE(v, std::max(c.min, c.max));
        }
    }
    Random::SetState(highest);
    EXPECT_EQ(Random::value(), 1.0f);
    Random::SetState(lowest);
    EXPECT_EQ(Random::value(), 0.0f);
}

TEST(Random, GeometricDrawsStayInTheirShapes) {
    Random::InitState(3);
    engine::Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        const engine::Vector3 inside = Random::insideUnitSphere();
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        const engine::Vector3 onSurface = Random::onUnitSphere();
        ASSERT_NEAR(onSurface.magnitude(), 1.0f, 1e-5f);
        // Evenly spread directions largely cancel out: for 5000 of them the mean has a typical
        // length of about 1 / sqrt(5000) = 0.014, well under the limit of 0.05.
        sum += onSurface;
        const engine::Quaternion q = Random::rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Directions spread evenly: their mean is near the centre.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}
