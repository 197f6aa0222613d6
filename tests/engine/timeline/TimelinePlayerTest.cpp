/*
 * Drives a TimelinePlayer through whole steps of game time and watches a child object that its
 * timeline animates and signals. The fixture sets up the player, the hero and a counter on the
 * hero; each test assigns an asset, starts play, steps, then reads the hero's x and the number of
 * signals received. The first step after Play shows time zero, so reaching a given time takes one
 * step more than its quarters.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::TimelinePlayer;

// Counts the signals that reach it.
class SignalCounter : public engine::Behaviour {
public:
    void Ping() { ++pings; }
    int pings = 0;
};

}  // namespace

// A timeline signal names its method as text, so Ping has to be registered before it can be found
// on the hero.
ENGINE_REGISTER_COMPONENT(SignalCounter, "TimelineTestSignalCounter");
ENGINE_REGISTER_METHOD(SignalCounter, Ping);

namespace {

// A quarter is exact in binary, so summed steps land exactly on 2 s and 4 s without rounding
// drift.
constexpr float kQuarter = 0.25f;

class TimelinePlayerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_player = Create("Director")->AddComponent<TimelinePlayer>();
        // The hero hangs below the player's object, and the track and signal in Slide address it
        // by the name given here.
        m_hero = Create("Hero", &m_player->gameObject());
        m_counter = m_hero->AddComponent<SignalCounter>();
    }

    // Hero slides 4 m along x over 4 s; a signal at 2 s.
    static std::shared_ptr<engine::TimelineAsset> Slide(const std::string& method = "Ping") {
        // The curve rises 1 m per second, so the hero's x equals the timeline's time in seconds. A
        // test can pass another method name to get a signal that nobody answers.
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->AddCurve("", "localPosition.x", engine::AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 4.0f));
        auto timeline = std::make_shared<engine::TimelineAsset>();
        timeline->AddTrack({"Hero", {{0.0f, clip}}});
        timeline->AddSignal({2.0f, "Hero", method});
        return timeline;
    }

    float HeroX() const { return m_hero->transform().localPosition().x; }

    TimelinePlayer* m_player = nullptr;
    engine::GameObject* m_hero = nullptr;
    SignalCounter* m_counter = nullptr;
};

TEST_F(TimelinePlayerTest, WaitsForPlayThenRunsOnGameTimeAndHoldsTheEnd) {
    m_player->SetAsset(Slide());
    EXPECT_FLOAT_EQ(m_player->asset()->duration(), 4.0f);
    Step(4, kQuarter);
    EXPECT_FALSE(m_player->isPlaying());
    EXPECT_FLOAT_EQ(HeroX(), 0.0f);
    m_player->Play();
    Step(1, kQuarter);
    // This step evaluates time zero; the next four add one second, hence x = 1.
    EXPECT_FLOAT_EQ(HeroX(), 0.0f);
    Step(4, kQuarter);
    EXPECT_FLOAT_EQ(HeroX(), 1.0f);
    // Ten more seconds run well past the 4 s end: x holds at 4, play stops, and the signal has
    // gone out just once.
    Step(40, kQuarter);
    EXPECT_FLOAT_EQ(HeroX(), 4.0f);
    EXPECT_FALSE(m_player->isPlaying());
    EXPECT_EQ(m_counter->pings, 1);
}

TEST_F(TimelinePlayerTest, TimeScaleSlowsAndFreezesIt) {
    m_player->SetAsset(Slide());
    m_player->Play();
    Step(1, kQuarter);
    engine::Time::SetTimeScale(0.0f);
    Step(8, kQuarter);
    EXPECT_FLOAT_EQ(HeroX(), 0.0f);
    engine::Time::SetTimeScale(0.5f);
    // Eight quarters at half speed make one second of timeline time, and the frozen steps before
    // added nothing.
    Step(8, kQuarter);
    EXPECT_FLOAT_EQ(HeroX(), 1.0f);
    // The scale is static state of Time, so it is put back to normal here.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TimelinePlayerTest, PlayRestartsFromTheBeginningAndSignalsAgain) {
    m_player->SetAsset(Slide());
    m_player->Play();
    // One step for time zero and twelve quarters reach 3 s: past the signal at 2 s but short of
    // the end, so the second Play interrupts a running timeline.
    Step(1 + 12, kQuarter);
    EXPECT_EQ(m_counter->pings, 1);
    m_player->Play();
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(HeroX(), 0.0f);
    Step(8, kQuarter);
    // Eight quarters bring the restarted timeline to exactly 2 s, and the signal goes out on the
    // step that reaches its time.
    EXPECT_EQ(m_counter->pings, 2);
}

TEST_F(TimelinePlayerTest, UnansweredSignalAndMissingAssetAreLogged) {
    engine::LogCapture log(true);
    // Without an asset Play logs an error and does not start, so the player can still be given one
    // and played afterwards.
    m_player->Play();
    EXPECT_FALSE(m_player->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no timeline to play"));
    m_player->SetAsset(Slide("NoSuchMethod"));
    m_player->Play();
    Step(1 + 8, kQuarter);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nothing on \"Hero\" answers NoSuchMethod"));
    EXPECT_EQ(m_counter->pings, 0);
}

}  // namespace
