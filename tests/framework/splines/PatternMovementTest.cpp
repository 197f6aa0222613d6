/*
 * Plays PatternMovement and Pattern with fixed frame lengths and compares the resulting
 * transforms, timers and callbacks with values worked out by hand. Single movements come first:
 * looping, phase offset, direction, easing and restarting from the callback. Then a Pattern chains
 * three movements on one object, passing leftover time from one to the next. The last test moves
 * an object along a spline read from JSON. Settings are made before play starts, and each Step
 * then advances the movement by one or more frames.
 */
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/gameplay/splines/Pattern.h"
#include "framework/gameplay/splines/PatternMovement.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector3;
using PXGameplay::Pattern;
using PXGameplay::PatternMovement;

// Quarter-second frames add up exactly, so phases land on their ends.
constexpr float kQuarter = 0.25f;

class PatternMovementTest : public testing_support::HeadlessTest {
protected:
    // The slide runs from x = 0 to x = 1 without a curve, so x reads directly as the fraction of
    // the phase played. With a duration of 1 s, a quarter-second frame moves it by 0.25.
    PatternMovement& MakeSlide(float duration, float initialTime, int loops, bool pingpong) {
        auto* movement = Create("Mover")->AddComponent<PatternMovement>();
        movement->SetPatternType(PatternMovement::TYPE::POSITION);
        movement->SetPositionInitial({0, 0, 0});
        movement->SetPositionEnd({1, 0, 0});
        movement->SetDuration(duration);
        movement->SetInitialTime(initialTime);
        movement->SetLoops(loops);
        movement->SetPingPong(pingpong);
        return *movement;
    }

    // x after each of `frames` frames of dt.
    std::vector<float> Track(PatternMovement& movement, int frames, float dt = kQuarter) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            xs.push_back(movement.transform().localPosition().x);
        }
        return xs;
    }
};

// Loops count the extra phases after the first. Two loops of 1 s give three phases, or 3 s, which
// is 12 quarter-second frames.
TEST_F(PatternMovementTest, PingPongLoopsPlayForwardBackwardForwardThenReport) {
    PatternMovement& movement = MakeSlide(1.0f, 0.0f, 2, true);
    int calls = 0;
    // A negative start value tells "never called" apart from a call with an overshoot of 0.
    float overshoot = -1.0f;
    movement.Play([&](float over) {
        ++calls;
        overshoot = over;
    });
    const std::vector<float> xs = Track(movement, 12);
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(overshoot, 0.0f);
    EXPECT_FALSE(movement.active());
    // More frames after the end must not report again.
    Step(3, kQuarter);
    EXPECT_EQ(calls, 1);
}

TEST_F(PatternMovementTest, CallbackGetsTheTimePastTheEnd) {
    PatternMovement& movement = MakeSlide(1.0f, 0.0f, 2, true);
    float overshoot = -1.0f;
    movement.Play([&](float over) { overshoot = over; });
    // Ten frames of 5/16 s reach 3.125 s of a 3 s run.
    Step(10, 0.3125f);
    // 3.125 - 3 = 0.125. A frame of 5/16 s has an exact binary form, so the sum carries no
    // rounding error.
    EXPECT_FLOAT_EQ(overshoot, 0.125f);
}

TEST_F(PatternMovementTest, PhaseOffsetStartsMidwayAndWrapsOnce) {
    PatternMovement& movement = MakeSlide(1.0f, 0.5f, 0, false);
    bool finished = false;
    movement.Play([&](float) { finished = true; });
    const std::vector<float> xs = Track(movement, 4);
    const std::vector<float> expected = {0.75f, 1.0f, 0.25f, 0.5f};
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_TRUE(finished);
}

TEST_F(PatternMovementTest, PlayBackwardsAndStopWithReset) {
    PatternMovement& movement = MakeSlide(1.0f, 0.0f, 0, false);
    // A null callback is allowed. Backwards play starts at x = 1, so the first frame gives 0.75.
    movement.PlayBackwards(nullptr);
    EXPECT_NEAR(Track(movement, 1).front(), 0.75f, 1e-5f);
    movement.Stop();
    EXPECT_FALSE(movement.active());
    // Stop puts the object back at the initial value, not at the end where backwards play began.
    EXPECT_EQ(movement.transform().localPosition(), Vector3::zero());
    // The head start of 0.5 s plus one frame at double speed, 0.25 * 2, reaches the end of the
    // slide at 1.0.
    movement.Play(nullptr, 0.5f, 2.0f);
    EXPECT_NEAR(Track(movement, 1).front(), 1.0f, 1e-5f);
}

TEST_F(PatternMovementTest, RotationAndScaleFollowTheEasedFactor) {
    auto* movement = Create("Turner")->AddComponent<PatternMovement>();
    movement->SetPatternType(PatternMovement::TYPE::ROTATION);
    // The "position" values serve every pattern type: here they are Euler angles in degrees,
    // further down scale factors.
    movement->SetPositionInitial({0, 0, 0});
    movement->SetPositionEnd({0, 90, 0});
    movement->SetDuration(1.0f);
    // Eased: a quarter of the time gives half the turn.
    movement->SetCurve(engine::AnimationCurve({{0.0f, 0.0f},
                                               {0.25f, 0.5f, 0.0f, 0.0f, engine::TangentMode::Linear},
                                               {1.0f, 1.0f, 0.0f, 0.0f, engine::TangentMode::Linear}}));
    movement->Play(nullptr);
    Step(1, kQuarter);
    // Measuring the angle between the rotations avoids comparing quaternion components, since a
    // quaternion and its negative stand for the same rotation.
    EXPECT_NEAR(engine::Quaternion::Angle(movement->transform().localRotation(), engine::Quaternion::Euler(0, 45, 0)),
                0.0f, 0.05f);

    movement->SetPatternType(PatternMovement::TYPE::SCALE);
    movement->SetPositionInitial({1, 1, 1});
    movement->SetPositionEnd({3, 3, 3});
    // The curve set above still applies. At 0.5 s it gives 0.5 + 0.5 * (0.25 / 0.75) = 2/3, so the
    // scale is 3 - 2 * 2/3, about 1.667.
    movement->SetReversed(true);
    movement->Play(nullptr);
    // Half way in time the curve gives 2/3, counted from the end value when reversed.
    Step(2, kQuarter);
    EXPECT_NEAR(movement->transform().localScale().x, 3.0f - 2.0f * (2.0f / 3.0f), 1e-4f);
    movement->Stop();
    // Even when reversed, Stop returns to the initial value of 1, not to the 3 where play began.
    EXPECT_EQ(movement->transform().localScale(), Vector3::one());
}

// The movement has to be finished with its own state before it calls back. If it cleaned up
// afterwards, it would undo the new Play and the count would stay at 1.
TEST_F(PatternMovementTest, CallbackMayPlayTheSameMovementAgain) {
    PatternMovement& movement = MakeSlide(0.5f, 0.0f, 0, false);
    int rounds = 0;
    std::function<void(float)> again = [&](float over) {
        if (++rounds < 3) movement.Play(again, over);
    };
    movement.Play(again);
    // Each round of 0.5 s takes two frames, so three rounds need six of these eight. The third
    // call does not play again.
    Step(8, kQuarter);
    EXPECT_EQ(rounds, 3);
}

TEST_F(PatternMovementTest, NegativeLoopsRepeatForever) {
    PatternMovement& movement = MakeSlide(0.5f, 0.0f, -1, false);
    bool finished = false;
    movement.Play([&](float) { finished = true; });
    // 200 frames are 50 s, enough for 100 slides of 0.5 s.
    Step(200, kQuarter);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(movement.active());
}

class PatternTest : public testing_support::HeadlessTest {
protected:
    // One object, a pattern and three one-second slides; the pattern takes over their settings.
    engine::GameObject& MakePattern(bool pingpong, float timeOffset = 0.0f) {
        // Loops, ping-pong and play-at-start are set to values that do not suit a chained
        // movement, so a test can see that the pattern replaces them.
        const auto movement =
            nlohmann::json{{"type", "PatternMovement"}, {"m_type", "POSITION"}, {"m_duration", 1.0}, {"m_loops", 3},
                           {"m_pingpong", true},        {"m_playAtStart", true}};
        // The depth of the braces matters. nlohmann::json turns a list of pairs with string keys
        // into an object and other lists into arrays, so the extra pair of braces makes "objects"
        // an array with one element.
        const nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Patterned"},
               {"components",
                {{{"type", "Pattern"}, {"m_pingpong", pingpong}, {"m_timeOffset", timeOffset}},
                 movement,
                 movement,
                 movement}}}}}};
        const auto roots = engine::SceneReader::ReadObjects(document, "inline pattern");
        // The caller gets the instantiated object. The parsed one belongs to the local list and
        // does not outlive this function.
        return *engine::Instantiate(*roots.front());
    }

    // The direction is part of the record because a ping-pong pattern plays its last movement
    // twice in a row, forwards and then backwards. The index alone would hide the turn.
    struct Played {
        int index;
        bool backwards;
        bool operator==(const Played&) const = default;
    };
};

TEST_F(PatternTest, PingPongPatternPlaysThereAndBackForEver) {
    engine::GameObject& object = MakePattern(true);
    const auto movements = object.GetComponents<PatternMovement>();
    ASSERT_EQ(movements.size(), 3u);
    for (const PatternMovement* movement : movements) {
        EXPECT_EQ(movement->Loops(), 0);
        EXPECT_FALSE(movement->PlayAtStart());
    }
    auto* pattern = object.GetComponent<Pattern>();
    std::vector<Played> played;
    // Eight movements of four frames each, plus one frame that is surely inside the ninth.
    for (int frame = 0; frame < 8 * 4 + 1; ++frame) {
        Step(1, kQuarter);
        const Played now{pattern->current(), pattern->backwards()};
        // Recording only changes reduces the 33 frames to one entry per movement played.
        if (played.empty() || !(played.back() == now)) played.push_back(now);
    }
    const std::vector<Played> expected = {{0, false}, {1, false}, {2, false}, {2, true}, {1, true},
                                          {0, true},  {0, false}, {1, false}, {2, false}};
    // The loop below indexes both lists, so a wrong length has to end the test here.
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(played[i].index, expected[i].index) << i;
        EXPECT_EQ(played[i].backwards, expected[i].backwards) << i;
    }
    // Only the current movement runs, in the pattern's direction.
    EXPECT_TRUE(movements[2]->active());
    EXPECT_FALSE(movements[0]->active());
}

TEST_F(PatternTest, OvershootCarriesIntoTheNextMovement) {
    engine::GameObject& object = MakePattern(false);
    auto* pattern = object.GetComponent<Pattern>();
    Step(1, kQuarter);
    // 1.125 s in: the first slide is done and the second has had its first 0.125 s.
    Step(1, 0.875f);
    EXPECT_EQ(pattern->current(), 1);
    EXPECT_FLOAT_EQ(object.GetComponents<PatternMovement>()[1]->timer(), 0.125f);
    // Without ping-pong the pattern wraps to the first movement.
    Step(8, kQuarter);
    // Eight more frames bring the total to 3.125 s, just past one round of three slides and 0.125
    // s into the first again.
    EXPECT_EQ(pattern->current(), 0);
    EXPECT_FALSE(pattern->backwards());
}

// A head start of several rounds skips whole rounds and lands where the remainder says.
TEST_F(PatternTest, ALargeTimeOffsetSkipsWholeRoundsAndPlaysOn) {
    struct Case {
        float offset;
        bool pingpong;
        int current;
        bool backwards;
        float timer;
    };
    // A round is 3 s, or 6 s with ping-pong. For example, 1000.75 s is 333 rounds (999 s) and 1.75
    // s: one whole movement, then 0.75 s of the second.
    const Case cases[] = {
        {7.5f, false, 1, false, 0.5f},                                     // two rounds of 3 s, then 1.5 s
        {10.25f, false, 1, false, 0.25f},                                  // three rounds, then 1.25 s
        {1000.75f, false, 1, false, 0.75f}, {7.5f, true, 1, false, 0.5f},  // rounds of 6 s there and back, then 1.5 s
        {10.25f, true, 1, true, 0.25f},                                    // 0, 1, 2, 2 back passed, then 1 back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << (c.pingpong ? " ping-pong" : ""));
        engine::LogCapture log(true);
        engine::GameObject& object = MakePattern(c.pingpong, c.offset);
        // A frame of zero length starts the pattern without advancing it, so the timer shows only
        // what the offset left over.
        Step(1, 0.0f);
        const auto* pattern = object.GetComponent<Pattern>();
        ASSERT_EQ(pattern->current(), c.current);
        EXPECT_EQ(pattern->backwards(), c.backwards);
        const auto* movement = object.GetComponents<PatternMovement>()[static_cast<std::size_t>(c.current)];
        EXPECT_TRUE(movement->active());
        // The timer counts time played in either direction, so the backwards case also expects
        // 0.25.
        EXPECT_NEAR(movement->timer(), c.timer, 1e-3f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        // Removed at once, so that the next case does not run beside this pattern.
        engine::DestroyImmediate(&object);
    }
}

TEST_F(PatternTest, MovementsWithoutDurationStopThePatternWithAnError) {
    engine::GameObject* object = Create("Empty");
    // While the object is inactive the pattern does not start, so the zero duration is in place
    // before it looks at its movements.
    object->SetActive(false);
    object->AddComponent<Pattern>();
    object->AddComponent<PatternMovement>()->SetDuration(0.0f);
    engine::LogCapture log(true);
    object->SetActive(true);
    // A movement without duration ends at once and uses up no time, so a chain of them would never
    // get through a frame. The pattern must give up with an error.
    Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no movement has a duration left"));
}

}  // namespace

namespace {

using engine::Vector3;
using PXGameplay::PatternMovement;

using SplineMovementTest = testing_support::HeadlessTest;

TEST_F(SplineMovementTest, ContentSplineCarriesTheObjectAndTurnsItAlong) {
    // Both the parent and the spline reference name object 1, so the cart travels in its track's
    // local space. The first curve runs 3 units along z, the second 3 units along x.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Track", "components": [{"type": "Spline",
            "m_points": [[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3], [1, 0, 3], [2, 0, 3], [3, 0, 3]],
            "m_modes": ["Free", "Aligned", "Free"]}]},
        {"id": 2, "name": "Cart", "parent": 1, "components": [{"type": "PatternMovement", "m_type": "SPLINE",
            "m_duration": 2, "m_spline": {"object": 1}, "m_orientateToSplineDirection": true,
            "m_rotationDirectionVector": "UP", "m_playAtStart": true}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "inline spline movement");
    engine::GameObject* track = engine::Instantiate(*roots.front());
    auto* cart = track->GetComponentInChildren<PatternMovement>();
    ASSERT_NE(cart, nullptr);
    // Neighbouring curves share a knot, so seven points make (7 - 1) / 3 = 2 curves.
    EXPECT_EQ(cart->GetSplineCount(), 2);

    Step(1, 0.5f);
    const Vector3 quarter = cart->transform().localPosition();
    EXPECT_NEAR(quarter.x, 0.0f, 1e-4f);
    // 0.5 s of 2 s is t = 0.25, the middle of the first curve. Its points are evenly spaced, so
    // that is z = 1.5.
    EXPECT_NEAR(quarter.z, 1.5f, 1e-4f);
    EXPECT_NEAR(cart->transform().forward().z, 1.0f, 1e-4f);

    Step(2, 0.5f);
    const Vector3 threeQuarters = cart->transform().localPosition();
    EXPECT_NEAR(threeQuarters.x, 1.5f, 1e-4f);
    // The middle knot is Aligned although its handles form a corner. Loaded points are used as
    // they stand: lining up the second handle would have bent this curve away from z = 3.
    EXPECT_NEAR(threeQuarters.z, 3.0f, 1e-4f);
    EXPECT_NEAR(cart->transform().forward().x, 1.0f, 1e-4f);

    Step(1, 0.5f);
    EXPECT_FALSE(cart->active());
    // Stop resets position and rotation even though the movement has already finished.
    cart->Stop();
    EXPECT_EQ(cart->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(cart->transform().localRotation(), engine::Quaternion::identity());
}

}  // namespace
