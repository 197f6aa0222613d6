/*
 * Feeds timed swipes to a SwipeDetector and checks which direction events it raises. Listeners
 * append a word to m_raised; Swipe clears it, plays one press and release, and returns what was
 * collected, so a missing, wrong or doubled event shows up as a different string.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/controls/SwipeDetector.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector2;

class SwipeDetectorTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_detector = Create("Swipes")->AddComponent<SwipeDetector>();
        m_detector->onSwipeUp().AddListener([this] { m_raised += "up "; });
        m_detector->onSwipeDown().AddListener([this] { m_raised += "down "; });
        m_detector->onSwipeLeft().AddListener([this] { m_raised += "left "; });
        m_detector->onSwipeRight().AddListener([this] { m_raised += "right "; });
    }

    // A press at `from`, a release at from + delta `frames` sixtieths of a second later.
    std::string Swipe(Vector2 delta, int frames) {
        m_raised.clear();
        const Vector2 from{500, 400};
        PressPointer(from);
        Step();
        // Makes the press last `frames` frames in all: 6 gives 0.1 s, and 1 adds no further step
        // here.
        Step(frames - 1);
        MovePointer(from + delta);
        ReleasePointer();
        Step();
        return m_raised;
    }

    SwipeDetector* m_detector = nullptr;
    std::string m_raised;
};

struct SwipeCase {
    const char* name;
    Vector2 delta;
    int frames;
    const char* expected;
};

// The diagonal cases keep the length at about 200 pixels, so only the angle decides: (173.2, 100)
// lies at 30 degrees and (141.42, 141.42) at 45. The 50 pixel flick is faster than the accepted
// swipes, 3000 against 2000 pixels a second, so it is turned down for its length.
TEST_F(SwipeDetectorTest, RecognisesOnlyLongFastStraightSwipes) {
    const SwipeCase cases[] = {
        {"200 px up in 0.1 s", {0, 200}, 6, "up "},
        {"200 px up in 0.2 s is too slow", {0, 200}, 12, ""},
        {"50 px flick is too short", {0, 50}, 1, ""},
        {"200 px down", {0, -200}, 6, "down "},
        {"200 px right", {200, 0}, 6, "right "},
        {"200 px left", {-200, 0}, 6, "left "},
        {"30 degrees off right", {173.2f, 100}, 6, "right "},
        {"45 degrees lies in no cone", {141.42f, 141.42f}, 6, ""},
        {"45 degrees down-left lies in no cone", {-141.42f, -141.42f}, 6, ""},
    };
    for (const SwipeCase& swipe : cases) {
        EXPECT_EQ(Swipe(swipe.delta, swipe.frames), swipe.expected) << swipe.name;
    }
}

}  // namespace
