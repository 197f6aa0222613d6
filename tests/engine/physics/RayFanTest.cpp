/*
 * Compares rays answered by a RayFan, which is built once for an eye and a reach and then asked
 * for many directions, with single raycasts from the same eye. Plain fans are checked against
 * Physics::Raycast; fans narrowed to a range of yaws are checked against plain fans and against
 * Physics::Raycast, over hand-placed edge cases and seeded clutter. Further tests cover the order
 * of a fan's parts, bodies that move between fans, unusable origins and reaches, and when two fans
 * count as holding the same. A fan is built after the physics step that follows scene changes, and
 * the tests build a new one to see a later state.
 */
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayFan.h"
#include "engine/scene/World.h"

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RayFan;
using engine::Vector3;
using engine::YawRange;

namespace {

// The layer masks and trigger rules fans are compared under.
struct FilterCase {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
};
// The second entry is the only one that hides layer 9 or triggers; the expectations on "Masked"
// and "Zone" below rely on that.
const FilterCase kFilters[] = {
    {"default layers, global trigger rule", engine::LayerMask::DefaultRaycastLayers,
     QueryTriggerInteraction::UseGlobal},
    {"layer 9 masked out, triggers ignored", ~engine::LayerMask::Of(9), QueryTriggerInteraction::Ignore},
    {"every layer, triggers hit", engine::LayerMask::AllLayers, QueryTriggerInteraction::Collide},
};

class RayFanTest : public PhysicsTest {
protected:
    // The fan's short answer is its full one without the normal and the body.
    static void ExpectMeetingAsCast(const RayFan& fan, const Vector3& direction, float maxDistance) {
        // The values are compared for exact equality, so Meet and Cast may not differ even by
        // rounding. A failed ASSERT leaves only this helper, not the test that called it.
        const auto full = fan.Cast(direction, maxDistance);
        const auto meeting = fan.Meet(direction, maxDistance);
        ASSERT_EQ(meeting.has_value(), full.has_value());
        if (!full) return;
        EXPECT_EQ(meeting->collider, full->collider);
        EXPECT_EQ(meeting->distance, full->distance);
        EXPECT_EQ(meeting->point, full->point);
    }

    // Around the origin: walls (one turned), a ragdoll-like kinematic body of several parts, a
    // dynamic capsule, a trigger, a body the origin stands in, and objects on masked layers and on
    // the layer rays ignore; beyond the fan's reach of 6 m, a wall only longer rays meet.
    void BuildSurroundings() {
        Box("Wall", {0, 1, 4}, {6, 2, 0.5f});
        Box("Turned", {-4, 1, -1}, {0.5f, 2, 4})->transform().SetRotation(engine::Quaternion::Euler({0, 30, 0}));
        Box("Beyond", {0, 1, -9}, {6, 2, 0.5f});
        engine::GameObject* ragdoll = Object("Ragdoll", {3, 0, -2});
        // The root has the body but no collider; hits land on the children and must still report
        // this body as theirs.
        ragdoll->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Object("Chest", {3, 1, -2}, ragdoll)->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.8f, 0.4f});
        Object("Head", {3, 1.7f, -2}, ragdoll)->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        // Gravity is off for both dynamic capsules so that the physics step at the end leaves them
        // where they were placed.
        Capsule("Runner", {-2, 1, 2})->SetUseGravity(false);
        Sphere("Zone", {2, 1, 2}, 0.6f, true);
        Capsule("Self", {0, 1, 0})->SetUseGravity(false);
        Box("Masked", {-1, 1, -3}, {1, 2, 1})->gameObject().SetLayer(9);
        Box("Unseen", {1, 1, -3}, {1, 2, 1})->gameObject().SetLayer(engine::LayerMask::IgnoreRaycastLayer);
        StepPhysics(1);
    }
};

TEST_F(RayFanTest, EveryRayOfAFanAnswersAsASingleRaycastDoes) {
    BuildSurroundings();
    const Vector3 eye{0, 1, 0};
    for (const FilterCase& c : kFilters) {
        SCOPED_TRACE(c.what);
        // The reach is 6 m, but some rays below are 12 m long. Those must still find Beyond, whose
        // near face is 8.75 m away, just as a single raycast would.
        const RayFan fan(eye, 6.0f, c.mask, c.triggers);
        std::set<std::string> seen;
        for (const float maxDistance : {3.0f, 6.0f, 12.0f}) {
            for (int degrees = 0; degrees < 360; degrees += 2) {
                for (const float rise : {0.0f, 0.2f, 0.35f, -0.2f}) {
                    const float radians = static_cast<float>(degrees) * engine::Mathf::Deg2Rad;
                    // Not of unit length once it rises, so the fan has to measure distance as
                    // Raycast does. A rise of 0.2 climbs 0.72 m over the 3.6 m to the ragdoll's
                    // head, whose centre is 0.7 m above the eye.
                    const Vector3 direction{std::sin(radians), rise, std::cos(radians)};
                    SCOPED_TRACE(std::to_string(degrees) + " degrees, rise " + std::to_string(rise) + ", " +
                                 std::to_string(maxDistance) + " m");
                    ExpectMeetingAsCast(fan, direction, maxDistance);
                    const auto expected = Physics::Raycast(eye, direction, maxDistance, c.mask, c.triggers);
                    const auto actual = fan.Cast(direction, maxDistance);
                    ASSERT_EQ(actual.has_value(), expected.has_value());
                    if (!expected) continue;
                    EXPECT_EQ(actual->collider, expected->collider);
                    EXPECT_EQ(actual->rigidbody, expected->rigidbody);
                    EXPECT_EQ(actual->transform, expected->transform);
                    // Fan and raycast may reach a hit by different arithmetic, so distance, point
                    // and normal get a small tolerance, while collider, body and transform must be
                    // the same objects.
                    EXPECT_NEAR(actual->distance, expected->distance, 1e-5f);
                    EXPECT_LT((actual->point - expected->point).magnitude(), 1e-4f);
                    EXPECT_LT((actual->normal - expected->normal).magnitude(), 1e-4f);
                    seen.insert(expected->collider->name());
                }
            }
        }
        // The comparison means something only if the rays met what stands around.
        for (const char* name : {"Wall", "Turned", "Beyond", "Chest", "Head", "Runner"})
            EXPECT_TRUE(seen.count(name)) << name;
        EXPECT_FALSE(seen.count("Self")) << "the eye stands inside it";
        // Holds for all three filters, including the one that asks for every layer.
        EXPECT_FALSE(seen.count("Unseen"));
        // Under the first filter the answer depends on the global flag, which has to be on for
        // Zone to be seen.
        EXPECT_EQ(seen.count("Zone"), c.triggers == QueryTriggerInteraction::Ignore ? 0u : 1u);
        EXPECT_EQ(seen.count("Masked"), c.mask == ~engine::LayerMask::Of(9) ? 0u : 1u);
    }
}

// Flat fans, as vision cones cast them, against the fans that test every shape within reach (the
// previous code) and against single raycasts.
class FlatRayFanTest : public RayFanTest {
protected:
    static constexpr Vector3 kEye{0, 1, 0};          // cone A: looking along +Z, a quarter turn wide, 6 m
    static constexpr Vector3 kInsideEye{10, 1, 10};  // cone B: inside a box

    // Shapes placed at the edges of cone A and around cone B, then seeded clutter of every kind.
    void BuildClutter() {
        // The cone runs from -45 to 45 degrees, so both edges have the same sine and cosine and
        // differ only in the sign of x.
        const float edge = 45 * engine::Mathf::Deg2Rad;
        // A box straddling the cone's last edge, 3 m out.
        Box("Straddler", {3 * std::sin(edge), 1, 3 * std::cos(edge)}, {1, 1, 1})
            ->transform()
            .SetRotation(engine::Quaternion::Euler({0, 20, 0}));
        // A sphere outside the cone that the first edge's ray only grazes.
        const Vector3 along{-std::sin(edge), 0, std::cos(edge)};
        // At right angles to the first edge and away from the cone. Shifting the sphere by exactly
        // its radius of 0.5 along it makes the edge ray a tangent, 3 m from the eye.
        const Vector3 outward{-std::cos(edge), 0, -std::sin(edge)};
        Sphere("Grazed", kEye + along * 3 + outward * 0.5f, 0.5f);
        Box("AtReach", {0, 1, 6.5f}, {1, 1, 1});             // its near face exactly 6 m ahead
        // Centre height 0.5 plus half the height of 1 puts the top at y = 1, the same height as
        // kEye.
        Box("TopAtEyeHeight", {-1.5f, 0.5f, 3}, {1, 1, 1});  // rays run along its top face
        Box("Around", kInsideEye, {3, 3, 3});                // cone B's eye stands inside it
        // Its near face is 3.5 - 0.25 = 3.25 m from the eye, past the wall of Around at 1.5 m.
        // Rays from inside can meet it only if Around is passed over.
        Box("OutsideAround", kInsideEye + Vector3{0, 0, 3.5f}, {4, 2, 0.5f});
        // The top is at y = 0 and every eye used with this clutter is at least 0.2 above it, so
        // flat rays never meet the floor; descending ones can.
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});

        // A fixed seed repeats the same clutter on every run with the same standard library. Each
        // draw shifts the ones after it, so adding or removing one rearranges all the shapes that
        // follow.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0, 1);
        const auto somewhere = [&] {
            // Anywhere within 12 m of the origin to each side and up to 2.5 m high, an area that
            // covers all the eyes.
            return Vector3{24 * unit(random) - 12, 2.5f * unit(random), 24 * unit(random) - 12};
        };
        for (int i = 0; i < 90; ++i) {
            const std::string name = "Clutter" + std::to_string(i);
            const Vector3 at = somewhere();
            // True for about one shape in five. It is drawn for every shape, though only the boxes
            // and spheres use it.
            const bool trigger = unit(random) < 0.2f;
            engine::Collider* collider = nullptr;
            switch (i % 4) {
                case 0:
                    collider =
                        Box(name, at, {0.2f + 3 * unit(random), 0.2f + 2 * unit(random), 0.2f + 3 * unit(random)},
                            trigger);
                    collider->transform().SetRotation(engine::Quaternion::Euler(
                        {40 * unit(random) - 20, 360 * unit(random), 40 * unit(random) - 20}));
                    break;
                case 1: collider = Sphere(name, at, 0.1f + unit(random), trigger); break;
                case 2: {
                    engine::Rigidbody* body = Capsule(name, at);
                    body->SetIsKinematic(true);
                    body->transform().SetRotation(
                        engine::Quaternion::Euler({90 * unit(random), 360 * unit(random), 0}));
                    collider = body->GetComponent<engine::Collider>();
                    break;
                }
                default: {
                    // A limbed body: a kinematic root with a box and a sphere on child objects.
                    engine::GameObject* root = Object(name, at);
                    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                    root->transform().SetRotation(engine::Quaternion::Euler({0, 360 * unit(random), 0}));
                    Object(name + "Chest", at + Vector3{0, 0.4f, 0}, root)
                        ->AddComponent<engine::BoxCollider>()
                        ->SetSize({0.6f, 0.8f, 0.4f});
                    // The head stands for the whole limbed body below: a layer change moves only
                    // the head to that layer, while the chest keeps its own.
                    collider = Object(name + "Head", at + Vector3{0.1f, 1.0f, 0}, root)
                                   ->AddComponent<engine::SphereCollider>();
                    static_cast<engine::SphereCollider*>(collider)->SetRadius(0.25f);
                    break;
                }
            }
            // Puts 4, 13, 22 and so on, ten shapes in all, on layer 9.
            if (i % 9 == 4) collider->gameObject().SetLayer(9);
            // Comes second, so it wins where both rules apply: shape 58 gives 58 % 9 = 4 and 58 %
            // 13 = 6 and ends on the layer that rays ignore.
            if (i % 13 == 6) collider->gameObject().SetLayer(engine::LayerMask::IgnoreRaycastLayer);
        }
        StepPhysics(1);
    }

    // The yaws are in degrees. The reach serves both as the fan's reach and as the length of the
    // rays cast through it.
    struct Cone {
        Vector3 eye;
        YawRange yaws;
        float reach;
    };

    // Cones A and B, then seeded cones of every width over the clutter.
    static std::vector<Cone> Cones() {
        // Cone A, then a cone of zero width along A's first edge, where Grazed sits, then cone B,
        // 340 degrees wide from inside Around.
        std::vector<Cone> cones{{kEye, {-45, 45}, 6}, {kEye, {-45, -45}, 6}, {kInsideEye, {-170, 170}, 6}};
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(0, 1);
        // Includes the limits: no width at all, just under and exactly half a turn, and a full
        // turn.
        const float widths[] = {0, 12, 90, 179.9f, 180, 270, 360};
        for (int i = 0; i < 60; ++i) {
            const Vector3 eye{20 * unit(random) - 10, 0.2f + 2 * unit(random), 20 * unit(random) - 10};
            const float from = 360 * unit(random);
            // The upper yaw is not wrapped, so a range such as 300 to 570 occurs and the fan has
            // to cope with yaws above 360. Seven widths against two reaches means that each width
            // is tried with both.
            cones.push_back({eye, {from, from + widths[i % std::size(widths)]}, i % 2 ? 6.0f : 3.0f});
        }
        return cones;
    }

    // Yaws of rays within a cone: its steps as a vision cone draws them, its exact edges, rays
    // within rounding of its edges, and seeded ones in between.
    static std::vector<float> YawsWithin(const YawRange& yaws, std::mt19937& random) {
        // 46 even steps, 4 yaws at or beside the edges and 40 seeded ones make 90 rays for each
        // cone.
        std::vector<float> within;
        const float width = yaws.to - yaws.from;
        const int steps = 45;
        for (int i = 0; i <= steps; ++i) within.push_back(yaws.from + width / steps * static_cast<float>(i));
        // The last two lie 0.004 degrees outside the range, and the fan must still answer them
        // exactly. For a cone of zero width they are the only yaws that differ from the rest.
        within.insert(within.end(), {yaws.from, yaws.to, yaws.from - 0.004f, yaws.to + 0.004f});
        std::uniform_real_distribution<float> share(0, 1);
        for (int i = 0; i < 40; ++i) within.push_back(yaws.from + width * share(random));
        return within;
    }

    static Vector3 Flat(float yaw) {
        // Yaw 0 looks along +Z and 90 along +X; the result has unit length and no rise.
        const float radians = yaw * engine::Mathf::Deg2Rad;
        return {std::sin(radians), 0, std::cos(radians)};
    }
};

TEST_F(FlatRayFanTest, EveryFlatRayWithinTheYawsAnswersExactlyAsThePlainFanDoes) {
    BuildClutter();
    // Made outside the loops, so the seeded yaws differ from cone to cone and from filter to
    // filter.
    std::mt19937 random(3);
    std::set<std::string> seen;
    int hits = 0;
    int rays = 0;
    for (const FilterCase& filter : kFilters) {
        SCOPED_TRACE(filter.what);
        for (const Cone& cone : Cones()) {
            // Both fans share eye, reach and filter; only the first is told the yaws. Any
            // difference between their answers therefore comes from narrowing the fan.
            const RayFan flat(cone.eye, cone.reach, cone.yaws, filter.mask, filter.triggers);
            const RayFan plain(cone.eye, cone.reach, filter.mask, filter.triggers);
            for (const float yaw : YawsWithin(cone.yaws, random)) {
                SCOPED_TRACE("eye " + std::to_string(cone.eye.x) + " " + std::to_string(cone.eye.y) + " " +
                             std::to_string(cone.eye.z) + ", yaws " + std::to_string(cone.yaws.from) + " to " +
                             std::to_string(cone.yaws.to) + ", ray at " + std::to_string(yaw));
                const Vector3 direction = Flat(yaw);
                ExpectMeetingAsCast(flat, direction, cone.reach);
                const auto expected = plain.Cast(direction, cone.reach);
                const auto actual = flat.Cast(direction, cone.reach);
                ++rays;
                ASSERT_EQ(actual.has_value(), expected.has_value());
                if (!expected) {
                    // A miss by both fans is not enough, since both could have left out the same
                    // shape; a single raycast has to miss as well.
                    EXPECT_FALSE(Physics::Raycast(cone.eye, direction, cone.reach, filter.mask, filter.triggers));
                    continue;
                }
                ++hits;
                EXPECT_EQ(actual->collider, expected->collider);
                EXPECT_EQ(actual->rigidbody, expected->rigidbody);
                EXPECT_EQ(actual->transform, expected->transform);
                // Exact here, unlike the comparison with the single raycast below: knowing the
                // yaws may spare work but must not change a single bit of the answer.
                EXPECT_EQ(actual->distance, expected->distance);
                EXPECT_EQ(actual->point, expected->point);
                EXPECT_EQ(actual->normal, expected->normal);
                seen.insert(expected->collider->name());
                if (cone.eye == kInsideEye) {
                    EXPECT_NE(expected->collider->name(), "Around") << "the eye stands inside it";
                }
                // Bullet's broadphase ray test passes by boxes a ray only touches: one whose face it runs
                // along, one it ends on.
                if (expected->collider->name() == "TopAtEyeHeight" || expected->collider->name() == "AtReach") continue;
                // Reached only for hits on other shapes. The two touching cases skipped above are
                // still held to the plain fan's answer.
                const auto single = Physics::Raycast(cone.eye, direction, cone.reach, filter.mask, filter.triggers);
                ASSERT_TRUE(single);
                EXPECT_EQ(single->collider, expected->collider);
                EXPECT_NEAR(single->distance, expected->distance, 1e-5f);
            }
        }
    }
    // The comparison means something only if the rays met the shapes placed for it.
    EXPECT_GT(hits, rays / 4);
    // Each of these was placed for one edge case, and without a hit on it that case would have
    // passed untested.
    for (const char* name : {"Straddler", "Grazed", "AtReach", "TopAtEyeHeight", "OutsideAround"})
        EXPECT_TRUE(seen.count(name)) << name;
}

TEST_F(FlatRayFanTest, RaysOutsideTheYawsOrRisingAnswerAsSingleRaycasts) {
    BuildClutter();
    int hits = 0;
    for (const Cone& cone : Cones()) {
        // Takes the default mask and trigger rule, as do the raycasts it is compared with.
        const RayFan flat(cone.eye, cone.reach, cone.yaws);
        const float width = cone.yaws.to - cone.yaws.from;
        std::vector<Vector3> directions;
        // Aimed at the middle of the yaws, so only the rise sets these rays apart from flat ones.
        // The rise of 0.001 is the hard one: almost flat, yet not to be treated as flat.
        for (const float rise : {0.3f, -0.3f, 1e-3f})
            directions.push_back(Flat(cone.yaws.from + width / 2) + Vector3{0, rise, 0});
        if (width < 359) {
            // A quarter of the angle the cone leaves open, which keeps all three yaws outside it.
            // For -45 to 45 the gap is 270 / 4 = 67.5, giving -112.5, 112.5 and 180. A full turn
            // leaves no outside and is skipped.
            const float gap = (360 - width) / 4;
            for (const float yaw : {cone.yaws.from - gap, cone.yaws.to + gap, cone.yaws.to + 2 * gap})
                directions.push_back(Flat(yaw));
        }
        for (const Vector3& direction : directions) {
            ExpectMeetingAsCast(flat, direction, cone.reach);
            const auto expected = Physics::Raycast(cone.eye, direction, cone.reach);
            const auto actual = flat.Cast(direction, cone.reach);
            ASSERT_EQ(actual.has_value(), expected.has_value())
                << "yaws " << cone.yaws.from << " to " << cone.yaws.to << ", direction " << direction.x << " "
                << direction.y << " " << direction.z;
            if (!expected) continue;
            ++hits;
            EXPECT_EQ(actual->collider, expected->collider);
            // No tolerance, although the fan was built for other rays: outside its yaws it has to
            // give the raycast's own numbers.
            EXPECT_EQ(actual->distance, expected->distance);
            EXPECT_EQ(actual->point, expected->point);
        }
    }
    // Guards against a test that passes on misses alone; the 63 cones give 354 rays in all.
    EXPECT_GT(hits, 50);
}

TEST_F(RayFanTest, AFanKeepsItsPartsNearestFirstWhateverOrderTheyCameIn) {
    // Made far to near; the pair beside the middle line lies at the same distance from the eye.
    Box("Far", {0, 1, 8}, {0.5f, 0.5f, 0.5f});
    // Left and Right are each 3.64 m from the eye, between Near at 2 m and Middle at 5 m, and
    // their yaws of about 16 degrees lie well inside the 30 on each side.
    Box("Left", {-1, 1, 3.5f}, {0.5f, 0.5f, 0.5f});
    Box("Middle", {0, 1, 5}, {0.5f, 0.5f, 0.5f});
    Box("Near", {0, 1, 2}, {0.5f, 0.5f, 0.5f});
    Box("Right", {1, 1, 3.5f}, {0.5f, 0.5f, 0.5f});
    StepPhysics(1);
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat fan" : "plain fan");
        const RayFan fan = flat ? RayFan({0, 1, 0}, 10.0f, YawRange{-30, 30}) : RayFan({0, 1, 0}, 10.0f);
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < fan.partCount(); ++i) parts.push_back(fan.partCollider(i).name());
        ASSERT_EQ(parts.size(), 5u);
        EXPECT_EQ(parts.front(), "Near");
        // Equal distances leave the order of these two open, so positions 1 and 2 are compared as
        // a set.
        EXPECT_EQ(std::set<std::string>(parts.begin() + 1, parts.begin() + 3),
                  (std::set<std::string>{"Left", "Right"}));
        EXPECT_EQ(parts[3], "Middle");
        EXPECT_EQ(parts.back(), "Far");
        // A ray through the nearer box stops there, before the boxes behind it.
        const auto hit = fan.Cast({0, 0, 1}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), "Near");
        // Near is centred 2 m ahead and 0.5 m deep, so its face is at 1.75.
        EXPECT_NEAR(hit->distance, 1.75f, 1e-5f);
    }
}

TEST_F(RayFanTest, AFanSeesAKinematicBodyWhereItWasMovedTo) {
    engine::GameObject* mover = Object("Mover", {0, 0, 3});
    mover->AddComponent<engine::BoxCollider>();
    auto* body = mover->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    Box("Backstop", {0, 0, 5.5f}, {2, 2, 0.5f});
    StepPhysics(1);
    // Builds a new fan on every call, so each answer shows the world as it is at that moment; -1
    // stands for no hit, which no real distance can be.
    const auto distanceAhead = [] {
        const auto hit = RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 1}, 6.0f);
        return hit ? hit->distance : -1.0f;
    };
    // The mover is a default box of 1 m, so the distance is its z less 0.5: 3 gives 2.5, then 1.5
    // gives 1 and 4 gives 3.5.
    EXPECT_NEAR(distanceAhead(), 2.5f, 1e-3f);

    body->MovePosition({0, 0, 1.5f});  // swept in the next physics step
    StepPhysics(1);
    EXPECT_NEAR(distanceAhead(), 1.0f, 1e-3f);

    mover->transform().SetPosition({0, 0, 4});  // placed by its transform: seen from the next frame's queries
    Step();
    EXPECT_NEAR(distanceAhead(), 3.5f, 1e-3f);

    mover->SetActive(false);
    Step();
    // With the mover gone the ray goes on to Backstop, whose near face is at 5.5 - 0.25 = 5.25,
    // still inside the reach of 6.
    EXPECT_NEAR(distanceAhead(), 5.25f, 1e-3f) << "an inactive body takes no part";
}

TEST_F(RayFanTest, ABadOriginOrReachGivesNoHitsAndNoFault) {
    Box("Wall", {0, 0, 4}, {6, 2, 0.5f});
    StepPhysics(1);
    // One input is unusable at a time: an origin that is not a number, a zero direction, a ray of
    // no length. The second group asks Meet the same, with the bad origin on a fan narrowed by
    // yaws.
    EXPECT_FALSE(RayFan({NAN, 0, 0}, 6.0f).Cast({0, 0, 1}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 0}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 1}, 0.0f));
    EXPECT_FALSE(RayFan({NAN, 0, 0}, 6.0f, YawRange{-10, 10}).Meet({0, 0, 1}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Meet({0, 0, 0}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Meet({0, 0, 1}, 0.0f));
    // Without a reach every ray is a plain raycast.
    for (const float reach : {0.0f, -1.0f, NAN, INFINITY}) {
        // Zero, negative, NaN and infinite all count as no reach. The ray still finds the wall at
        // 4 - 0.25 = 3.75, so the fan's reach does not limit it.
        const RayFan fan({0, 0, 0}, reach);
        const auto hit = fan.Cast({0, 0, 1}, 6.0f);
        ASSERT_TRUE(hit) << reach;
        EXPECT_NEAR(hit->distance, 3.75f, 1e-3f);
        ExpectMeetingAsCast(fan, {0, 0, 1}, 6.0f);
    }
}

// What happens to the scene between building the two fans that are compared.
enum class Change { Nothing, WallMoves, WallTurns, WallGrows, WallGoes, BoxWithinReach, BoxBesideTheWedge, NoTriggers };

// One change and whether the later fan should still count as holding the same as the earlier one.
struct SamenessCase {
    const char* name;
    Change change;
    bool same;
};

class FanSamenessTest : public RayFanTest, public ::testing::WithParamInterface<SamenessCase> {};

TEST_P(FanSamenessTest, AFanHoldsTheSameAsAnEarlierOneUntilWhatItsRaysMayMeetChanges) {
    engine::BoxCollider* wall = Box("Wall", {0, 1, 4}, {6, 2, 0.5f});
    // Lies at a yaw of about -27 degrees, inside the wedge, so switching triggers off takes away
    // something the rays could meet.
    Sphere("Zone", {-1, 1, 2}, 0.4f, true);
    StepPhysics(1);
    const YawRange yaws{-30, 30};
    // Built before the change and kept across it. When the wall is destroyed this fan outlives it,
    // and the comparisons below must still give an answer.
    const RayFan earlier({0, 1, 0}, 6.0f, yaws);
    switch (GetParam().change) {
        case Change::Nothing: break;
        case Change::WallMoves: wall->transform().SetPosition({0, 1, 3.5f}); break;
        case Change::WallTurns: wall->transform().SetRotation(engine::Quaternion::Euler({0, 5, 0})); break;
        // Only the size changes; position and rotation stay. Comparing poses alone would miss
        // this, so the shape has to count as well.
        case Change::WallGrows: wall->SetSize({6, 2, 1}); break;
        case Change::WallGoes: engine::DestroyImmediate(&wall->gameObject()); break;
        case Change::BoxWithinReach: Box("Newcomer", {1, 1, 2}, {0.5f, 0.5f, 0.5f}); break;
        // About 4.2 m from the eye and so within reach, but behind it, far outside the 30 degrees
        // to each side. No flat ray of the fan can meet it, hence the expected "same".
        case Change::BoxBesideTheWedge: Box("Aside", {-3, 1, -3}, {0.5f, 0.5f, 0.5f}); break;
        case Change::NoTriggers: Physics::SetQueriesHitTriggers(false); break;
    }
    Step();
    const RayFan later({0, 1, 0}, 6.0f, yaws);
    EXPECT_EQ(later.HoldsTheSameAs(earlier), GetParam().same);
    // Asked both ways round, as the answer must not depend on which fan is the older one.
    EXPECT_EQ(earlier.HoldsTheSameAs(later), GetParam().same);
    // From here on the world is the same for both fans, so only the arguments can tell them apart.
    EXPECT_FALSE(RayFan({0, 1, 0}, 6.0f, {-20, 30}).HoldsTheSameAs(later)) << "other yaws";
    EXPECT_FALSE(RayFan({0, 1, 0}, 5.0f, yaws).HoldsTheSameAs(later)) << "another reach";
    // Nothing here is on layer 9, so both fans could hold the same shapes; the mask itself has to
    // be compared.
    EXPECT_FALSE(RayFan({0, 1, 0}, 6.0f, yaws, ~engine::LayerMask::Of(9)).HoldsTheSameAs(later)) << "another mask";
    EXPECT_FALSE(RayFan({0, 1, 0}, 0.0f, yaws).HoldsTheSameAs(RayFan({0, 1, 0}, 0.0f, yaws)))
        << "a fan without a reach answers by plain raycasts, from the whole world";
}

// The last argument turns each case's name into part of the test's name. GoogleTest requires these
// to be unique and made of letters, digits and underscores, so a new case needs a name without
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FanSamenessTest,
                         ::testing::Values(SamenessCase{"NothingChanges", Change::Nothing, true},
                                           SamenessCase{"TheWallMoves", Change::WallMoves, false},
                                           SamenessCase{"TheWallTurns", Change::WallTurns, false},
                                           SamenessCase{"TheWallGrowsInPlace", Change::WallGrows, false},
                                           SamenessCase{"TheWallIsGone", Change::WallGoes, false},
                                           SamenessCase{"ABoxComesWithinReach", Change::BoxWithinReach, false},
                                           SamenessCase{"ABoxComesBesideTheWedge", Change::BoxBesideTheWedge, true},
                                           SamenessCase{"RaysStopHittingTriggers", Change::NoTriggers, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
