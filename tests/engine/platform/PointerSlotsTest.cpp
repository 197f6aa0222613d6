/*
 * Checks that pointers, told apart by device and id together, get stable finger numbers, and that
 * their positions turn into pixels counted from the bottom left. Press hands out a finger, Find
 * looks it up and Release returns it and frees it for a later press.
 */
#include <gtest/gtest.h>

#include "engine/platform/PointerSlots.h"

using engine::platform::PointerKey;
using engine::platform::PointerSlots;
using engine::platform::PointerSpace;

namespace {

TEST(PointerSlotsTest, EachPressTakesTheLowestFreeFinger) {
    PointerSlots slots;
    const PointerKey touchA{7, 1}, touchB{7, 2}, otherDevice{8, 1};
    EXPECT_EQ(slots.Press(touchA), 0);
    EXPECT_EQ(slots.Press(PointerKey::Mouse()), 1);
    EXPECT_EQ(slots.Press(touchB), 2);
    EXPECT_EQ(slots.Press(touchA), 0);  // a repeated press keeps its finger
    // A release does not renumber the others: touchB stays on 2 and the gap at 0 is filled next.
    EXPECT_EQ(slots.Release(touchA), 0);
    EXPECT_FALSE(slots.Find(touchA));
    EXPECT_EQ(slots.Press(otherDevice), 0);  // same finger id, other device: another pointer
    EXPECT_EQ(slots.Find(touchB), 2);
    EXPECT_FALSE(slots.Release(PointerKey{9, 9}));
}

TEST(PointerSlotsTest, PressesBeyondTheLastFingerAreRefused) {
    PointerSlots slots;
    for (int i = 0; i < engine::Input::kMaxPointers; ++i) EXPECT_EQ(slots.Press(PointerKey{1, i}), i);
    EXPECT_FALSE(slots.Press(PointerKey{1, 99}));
    // Needs kMaxPointers to be at least 5, so that finger 4 is held.
    EXPECT_EQ(slots.Release(PointerKey{1, 4}), 4);
    EXPECT_EQ(slots.Press(PointerKey{1, 99}), 4);
}

struct SpaceCase {
    float x, y;
    bool normalized;
    engine::Vector2 expected;
};

TEST(PointerSpaceTest, MapsWindowPointsAndTouchFractionsToBottomLeftPixels) {
    // A high-DPI window: 640x360 points over 1280x720 pixels.
    const PointerSpace space{640, 360, 1280, 720};
    // Window points scale by 2 and y flips: (100, 60) gives 200 and 720 - 120 = 600. Fractions
    // scale by the pixel size: 0.25 down gives 720 - 180 = 540.
    const SpaceCase cases[] = {{0, 0, false, {0, 720}},
                               {640, 360, false, {1280, 0}},
                               {100, 60, false, {200, 600}},
                               {0.5f, 0.25f, true, {640, 540}},
                               {0, 1, true, {0, 0}}};
    for (const auto& c : cases) {
        const engine::Vector2 got = c.normalized ? space.FromNormalized(c.x, c.y) : space.FromWindow(c.x, c.y);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
    }
}

}  // namespace
