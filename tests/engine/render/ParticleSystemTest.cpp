/*
 * Runs particle systems without a display through emission, motion, fading, rate and cap, and
 * billboard building. System() turns a JSON string of reflected fields into a component on an
 * instantiated object. The tests then drive it by hand with Emit and Simulate, or through a whole
 * frame with Step, and read back particles(). Simulated time is mostly cut into 1/60 s steps, so
 * the expected values follow from plain motion and linear fading.
 */
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleBillboards.h"
#include "engine/render/ParticleSystem.h"
#include "support/HeadlessFixture.h"

using engine::Color;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

class ParticleSystemTest : public testing_support::HeadlessTest {
protected:
    // A live system configured as content would be, through its reflected fields.
    ParticleSystem* System(const std::string& fields) {
        // The fields become the one component of a one-object scene, with the type filled in here.
        // The returned pointer is to the component on the copy that Instantiate makes, not on the
        // object that was read.
        auto component = nlohmann::json::parse(fields);
        component["type"] = "ParticleSystem";
        const auto roots = engine::SceneReader::ReadObjects(
            {{"objects", {{{"id", 1}, {"name", "Effect"}, {"components", {component}}}}}}, "inline effect");
        return engine::Instantiate(*roots.front())->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, ParticlesFlyFallFadeAndShrinkOverTheirLife) {
    auto* system = System(R"({"m_lifetime": 1, "m_startVelocity": [2, 5, 0], "m_velocitySpread": [0, 0, 0],
        "m_gravity": [0, -10, 0], "m_startColor": [1, 0, 0, 1], "m_endColor": [0, 0, 1, 0],
        "m_startSize": 0.4, "m_endSize": 0})");
    system->transform().SetPosition({1, 0, 0});
    // With the velocity spread at zero the three particles share one path, so the loop below can
    // hold them to the same numbers. The object is moved first because particles start from where
    // it stands.
    system->Emit(3);
    ASSERT_EQ(system->particles().size(), 3u);

    for (int i = 0; i < 30; ++i) system->Simulate(1.0f / 60.0f);  // half a second
    for (const auto& p : system->particles()) {
        // x is 1 + 2 * 0.5 = 2 and y is 2.5 - 1.25 = 1.25. Stepwise integration can be off in y by
        // about 0.5 * 10 * 0.5 / 60 = 0.042, which the wider 0.05 tolerance takes in.
        EXPECT_NEAR(p.position.x, 1.0f + 2.0f * 0.5f, 1e-3f);
        EXPECT_NEAR(p.position.y, 5.0f * 0.5f - 0.5f * 10.0f * 0.25f, 0.05f) << "thrown up, falling back";
        EXPECT_NEAR(p.velocity.y, 5.0f - 10.0f * 0.5f, 1e-3f);
        const Color c = system->ColorOf(p);
        EXPECT_NEAR(c.r, 0.5f, 1e-3f);
        EXPECT_NEAR(c.a, 0.5f, 1e-3f);
        EXPECT_NEAR(system->SizeOf(p), 0.2f, 1e-3f);
    }
    // 30 + 31 steps make 61/60 s. The step past the 1 s lifetime keeps rounding in the summed time
    // from leaving a particle alive.
    for (int i = 0; i < 31; ++i) system->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(system->particles().empty()) << "gone at the end of their lifetime";
}

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileEmittingAndNeverPastItsCap) {
    auto* system = System(R"({"m_lifetime": 10, "m_emissionRate": 30, "m_emitting": true, "m_maxParticles": 50})");
    // 30 per second for one second gives 30. The 10 s lifetime outlasts both loops, so nothing
    // expires and the count shows emission alone.
    for (int i = 0; i < 60; ++i) system->Simulate(1.0f / 60.0f);
    EXPECT_EQ(system->particles().size(), 30u);
    system->SetEmitting(false);
    for (int i = 0; i < 60; ++i) system->Simulate(1.0f / 60.0f);
    EXPECT_EQ(system->particles().size(), 30u);
    // There is room for 50 - 30 = 20, so the other 80 are dropped.
    system->Emit(100);
    EXPECT_EQ(system->particles().size(), 50u);

    // 1e30 does not fit an integer count, so the amount has to be limited to the free room before
    // it is converted.
    auto* flood = System(R"({"m_emissionRate": 1e30, "m_emitting": true, "m_maxParticles": 5})");
    flood->Simulate(1.0f);
    EXPECT_EQ(flood->particles().size(), 5u) << "a rate past any count fills the room and no more";
}

TEST_F(ParticleSystemTest, RunsInTheFrameAndLeavesTheGamesRandomSequenceAlone) {
    auto* system = System(R"({"m_lifetime": 5, "m_spawnRadius": 0.5, "m_lifetimeSpread": 0.5})");
    engine::Random::InitState(7);
    // The first value after seeding with 7. Emitting between the reseeding and the next read must
    // leave the shared state as it was, or the values differ.
    const float expected = [] {
        engine::Random::InitState(7);
        return engine::Random::value();
    }();
    engine::Random::InitState(7);
    system->Emit(20);
    EXPECT_EQ(engine::Random::value(), expected);

    const Vector3 before = system->particles().front().position;
    Step();
    EXPECT_NE(system->particles().front().position, before) << "the frame moves them";
    for (const auto& p : system->particles()) {
        // 0.5 * sqrt(3) = 0.87 reaches the corner of a cube of half-side 0.5, and 0.1 allows for
        // one frame of motion. A lifetime spread of 0.5 takes away up to half, so 5 s may become
        // 2.5 s.
        EXPECT_LE((p.position - Vector3::zero()).magnitude(), 0.5f * std::sqrt(3.0f) + 0.1f);
        EXPECT_GE(p.lifetime, 2.5f - 1e-4f);
        EXPECT_LE(p.lifetime, 5.0f);
    }
}

TEST_F(ParticleSystemTest, BillboardsAreHexagonsAsWideAsTheParticleInTheCameraPlane) {
    auto* system = System(R"({"m_startSize": 1, "m_endSize": 1, "m_velocitySpread": [0, 0, 0], "m_gravity": [0, 0, 0],
        "m_startVelocity": [0, 0, 0], "m_startColor": [1, 1, 1, 1], "m_endColor": [1, 1, 1, 1]})");
    system->Emit(1, {0, 2, 0});
    engine::UiGeometry out;
    // These axes span the plane of z and y, so a flat billboard keeps x at 0.
    const Vector3 right(0, 0, 1), up(0, 1, 0);
    engine::AppendParticleBillboards(*system, right, up, Color(1, 0.5f, 0, 1), out);
    // Four triangles make a hexagon when they use its corners alone, without a centre vertex. Each
    // vertex therefore lies on the rim, half the size of 1 from the centre.
    ASSERT_EQ(out.vertices().size(), 4u * 3u);
    for (const auto& v : out.vertices()) {
        EXPECT_NEAR(v.position.x, 0.0f, 1e-5f) << "flat across the view";
        EXPECT_NEAR((v.position - Vector3(0, 2, 0)).magnitude(), 0.5f, 1e-4f);
        EXPECT_EQ(v.color, Color(1, 0.5f, 0, 1));
    }
    engine::UiGeometry none;
    auto* invisible = System(R"({"m_startSize": 0, "m_endSize": 0})");
    invisible->Emit(5);
    engine::AppendParticleBillboards(*invisible, right, up, Color::white(), none);
    EXPECT_TRUE(none.vertices().empty()) << "particles of no size add nothing";
}

}  // namespace
