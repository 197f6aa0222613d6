/*
 * Checks two window size calculations at a 9:16 aspect: choosing a portrait window from the
 * display size, and filling in the side left at 0 in a requested size.
 */
#include <gtest/gtest.h>

#include "engine/platform/WindowSize.h"

using engine::platform::CompleteWindowSize;
using engine::platform::PortraitWindowSize;

namespace {

constexpr float kPortrait = 9.0f / 16.0f;

TEST(WindowSizeTest, PortraitWindowTakesFourFifthsOfTheDisplayHeightUnlessTheWidthIsTighter) {
    struct Case {
        int displayWidth, displayHeight;
        int width, height;
    };
    // For 1920x1080 the height is 1080 * 4/5 = 864 and the width 864 * 9/16 = 486. For 600x2000
    // that rule gives 900x1600, wider than the display, so the width becomes 570 and the height
    // 570 * 16/9 = 1013.3, kept as 1013.
    const Case cases[] = {
        {1920, 1080, 486, 864},   // landscape monitor
        {2560, 1440, 648, 1152},  // high-DPI laptop panel in its logical size
        {1080, 1920, 864, 1536},  // a monitor turned upright
        {600, 2000, 570, 1013},   // very narrow: fits the width instead
        {0, 0, 540, 960},         // no display size known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayWidth << "x" << c.displayHeight);
        const auto size = PortraitWindowSize(c.displayWidth, c.displayHeight, kPortrait);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        // With no known display width the window is compared with itself, which passes.
        EXPECT_LE(size.width, c.displayWidth > 0 ? c.displayWidth : size.width);
    }
}

TEST(WindowSizeTest, OneSideGivenKeepsTheAspectBothGivenAreKept) {
    EXPECT_EQ(CompleteWindowSize(540, 0, kPortrait).height, 960);
    EXPECT_EQ(CompleteWindowSize(0, 1280, kPortrait).width, 720);
    const auto both = CompleteWindowSize(1280, 720, kPortrait);
    EXPECT_EQ(both.width, 1280);
    EXPECT_EQ(both.height, 720);
    const auto neither = CompleteWindowSize(0, 0, kPortrait);
    EXPECT_EQ(neither.width, 0);
    EXPECT_EQ(neither.height, 0);
}

}  // namespace
