/*
 * Checks RaySector, a wedge of flat directions around an eye, against hand-worked tables and
 * against a separate ray and box calculation. The tables fix the edges: which directions Covers
 * accepts and which boxes MayMeet lets through. The last test ties Covers, Bounds and MayMeet
 * together over seeded random wedges, where Heading produces the rays and SegmentEntersBox says
 * which of them reach a box. There MayMeet may answer true for a box that no ray meets, but false
 * for a box that a covered ray enters is a failure.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/physics/RaySector.h"

using engine::RaySector;
using engine::YawRange;

namespace {

// Yaw runs from +Z towards +X: 0 gives (0, 0, 1) and 90 gives (1, 0, 0) up to rounding. Y is
// exactly 0, which keeps the ray flat.
btVector3 Heading(float yawDegrees) {
    const float radians = yawDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(radians), 0, std::cos(radians)};
}

// Whether the segment from `origin` along unit `direction` for `length` enters the box, worked out
// in double precision.
bool SegmentEntersBox(const btVector3& origin, const btVector3& direction, double length, const btVector3& low,
                      const btVector3& high) {
    // Clips the segment against one pair of parallel faces at a time. What is left of it runs from
    // enter to leave, and starting enter at 0 rules out boxes behind the origin.
    double enter = 0;
    double leave = length;
    for (int i = 0; i < 3; ++i) {
        const double o = origin[i];
        const double d = direction[i];
        // A ray parallel to these faces has a 0 component to divide by; it is either between them
        // for its whole length or misses the box.
        if (d == 0) {
            if (o < low[i] || o > high[i]) return false;
            continue;
        }
        double near = (low[i] - o) / d;
        double far = (high[i] - o) / d;
        // With a negative component the high face is reached first, so the two distances trade
        // places.
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        // Strictly greater, so a segment that just touches a face or a corner counts as entering.
        if (enter > leave) return false;
    }
    return true;
}

// The edges count as covered while a tenth of a degree beyond them does not, so rounding in
// Heading has to be absorbed by a tolerance smaller than that. Yaws 350 to 370 hold heading 5,
// which is 365 less a full turn.
TEST(RaySectorTest, CoversFlatRaysWithinItsYawsOnly) {
    const struct {
        const char* what;
        YawRange yaws;
        btVector3 direction;
        bool covered;
    } cases[] = {
        {"middle of a quarter turn", {-45, 45}, Heading(0), true},
        {"its first edge", {-45, 45}, Heading(-45), true},
        {"its last edge", {-45, 45}, Heading(45), true},
        {"a tenth of a degree past the last edge", {-45, 45}, Heading(45.1f), false},
        {"a tenth of a degree before the first edge", {-45, 45}, Heading(-45.1f), false},
        {"straight behind", {-45, 45}, Heading(180), false},
        {"rising a little", {-45, 45}, (Heading(0) + btVector3(0, 0.01f, 0)).normalized(), false},
        {"yaws given last first", {45, -45}, Heading(10), true},
        {"outside yaws given last first", {45, -45}, Heading(90), false},
        {"a wedge of no width, on it", {30, 30}, Heading(30), true},
        {"a wedge of no width, beside it", {30, 30}, Heading(30.1f), false},
        {"a wedge of no width, straight back", {30, 30}, Heading(210), false},
        {"a wedge across a full turn, inside", {350, 370}, Heading(5), true},
        {"a wedge across a full turn, outside", {350, 370}, Heading(20), false},
        {"half a turn or more covers every flat ray", {0, 200}, Heading(270), true},
        {"but no rising one", {0, 200}, btVector3(0, 1, 0), false},
        {"a yaw that is not a number covers every flat ray", {NAN, 10}, Heading(123), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RaySector({1, 2, 3}, c.yaws).Covers(c.direction), c.covered);
    }
}

TEST(RaySectorTest, TurnsAwayOnlyBoxesBesideTheWedgeOrOffItsHeight) {
    // A quarter turn around +Z from an eye at (0, 1, 0): its edges run along x = z and x = -z.
    const RaySector sector({0, 1, 0}, {-45, 45});
    // The corner nearest the edge x = z decides: (3, 3.1) has x below z and lies inside, (3, 2.9)
    // has x above z and lies outside.
    const struct {
        const char* what;
        btVector3 low;
        btVector3 high;
        bool mayMeet;
    } cases[] = {
        {"ahead", {-1, 0, 3}, {1, 2, 4}, true},
        {"straddling the last edge", {3.5f, 0, 3.5f}, {4.5f, 2, 4.5f}, true},
        {"mostly beside the last edge, one corner inside", {3, 0, 2.8f}, {6, 2, 3.1f}, true},
        {"a corner on the last edge", {4, 0, 2}, {6, 2, 4}, true},
        {"wholly beside the last edge", {3, 0, 0}, {6, 2, 2.9f}, false},
        {"wholly beside the first edge", {-6, 0, 0}, {-3, 2, 2.9f}, false},
        {"behind the eye", {-2, 0, -3}, {2, 2, -1}, false},
        {"around the eye", {-1, 0, -1}, {1, 2, 1}, true},
        {"above the eye's height", {-1, 1.01f, 3}, {1, 3, 4}, false},
        {"below the eye's height", {-1, -1, 3}, {1, 0.99f, 4}, false},
        {"its top at the eye's height", {-1, 0, 3}, {1, 1, 4}, true},
        {"its bottom at the eye's height", {-1, 1, 3}, {1, 2, 4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sector.MayMeet(c.low, c.high), c.mayMeet);
    }
}

// Over many seeded wedges and boxes: no box a covered ray enters is turned away, and the wedge's
// bounds hold every covered ray.
TEST(RaySectorTest, NeverTurnsAwayABoxACoveredRayEnters) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // The widths lie on both sides of 180 degrees, from no width to a full turn; the 200 wedges
    // use each of the eight 25 times.
    const float widths[] = {0, 5, 90, 150, 179.9f, 180, 270, 360};
    int met = 0;
    int turnedAway = 0;
    for (int wedge = 0; wedge < 200; ++wedge) {
        const btVector3 eye(20 * unit(random) - 10, 2 * unit(random), 20 * unit(random) - 10);
        const float from = 720 * unit(random) - 360;
        const float width = widths[wedge % std::size(widths)];
        const YawRange yaws{from, from + width};
        const float reach = 1 + 9 * unit(random);
        const RaySector sector(eye, yaws);
        btVector3 boundsLow;
        btVector3 boundsHigh;
        sector.Bounds(reach, boundsLow, boundsHigh);
        for (int box = 0; box < 40; ++box) {
            const btVector3 centre =
                eye + btVector3(2 * unit(random) - 1, 0.4f * unit(random) - 0.2f, 2 * unit(random) - 1) * reach;
            const btVector3 half(0.05f + unit(random), 0.05f + unit(random), 0.05f + unit(random));
            const btVector3 low = centre - half;
            const btVector3 high = centre + half;
            const bool mayMeet = sector.MayMeet(low, high);
            turnedAway += mayMeet ? 0 : 1;
            // 65 rays, with ray 0 on the wedge's first edge and ray 64 on its last.
            for (int ray = 0; ray <= 64; ++ray) {
                const btVector3 direction = Heading(from + width * static_cast<float>(ray) / 64.0f);
                ASSERT_TRUE(sector.Covers(direction));
                const btVector3 end = eye + direction * reach;
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(end[i], boundsLow[i] - 1e-4f) << "axis " << i;
                    ASSERT_LE(end[i], boundsHigh[i] + 1e-4f) << "axis " << i;
                }
                if (!SegmentEntersBox(eye, direction, reach, low, high)) continue;
                ++met;
                ASSERT_TRUE(mayMeet) << "wedge " << wedge << " from " << from << " width " << width << ", box " << box
                                     << ", ray " << ray;
            }
        }
    }
    // The comparison means something only if rays met boxes and boxes were turned away.
    EXPECT_GT(met, 1000);
    EXPECT_GT(turnedAway, 1000);
}

}  // namespace
