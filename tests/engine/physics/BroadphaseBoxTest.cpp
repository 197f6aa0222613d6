/*
 * Checks the bounding boxes that Bullet's broadphase keeps for a kinematic sphere moved 0.2 m
 * before each physics step. One test reads the box straight from Bullet and wants it to cover the
 * sphere yet change seldom. The other watches the journal and wants contact reported in the very
 * step in which the shapes first overlap. Both reset the engine for each direction, so no body
 * carries over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Vector3;
using testing::ElementsAre;

namespace {

// Finds the Bullet object by its user pointer, which holds the engine body's address. The
// reference points into Bullet's own data, so the test looks it up again after each step and
// copies the corner it keeps.
const btBroadphaseProxy& ProxyOf(const engine::Rigidbody& body) {
    const btCollisionObjectArray& objects = engine::PhysicsWorld::Get().bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserPointer() == &body) return *objects[i]->getBroadphaseHandle();
    throw std::logic_error("the body is not in Bullet's world");
}

// True when the proxy's box covers the whole range from low to high; touching faces count as
// covered.
bool Inside(const btBroadphaseProxy& proxy, const Vector3& low, const Vector3& high) {
    return proxy.m_aabbMin.x() <= low.x && proxy.m_aabbMin.y() <= low.y && proxy.m_aabbMin.z() <= low.z &&
           high.x <= proxy.m_aabbMax.x() && high.y <= proxy.m_aabbMax.y() && high.z <= proxy.m_aabbMax.z();
}

// 0.2 m per step, a limb of a character running at 10 m/s.
constexpr float kRunStep = 0.2f;

const Vector3 kDirections[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

TEST_F(PhysicsTest, APartRunningSteadilyStaysInsideItsBroadphaseBoxWhichItSeldomLeaves) {
    // This vector has length 1.5, so a step moves the part about 0.133, 0.067 and -0.133 m, on
    // three axes at once.
    const Vector3 diagonal = Vector3(1, 0.5f, -1).normalized();
    for (const Vector3& direction : {kDirections[0], kDirections[3], kDirections[5], diagonal}) {
        SCOPED_TRACE(testing::Message() << direction);
        engine::ResetEngine();
        constexpr float kRadius = 0.15f;
        auto* part = Sphere("Part", {0, 0, 0}, kRadius)->gameObject().AddComponent<engine::Rigidbody>();
        part->SetIsKinematic(true);
        StepPhysics(1);
        // The run covers 40 * 0.2 = 8 m, and kSteps / 3 lets the box change at most 13 times.
        constexpr int kSteps = 40;
        int boxChanges = 0;
        btVector3 lastMin = ProxyOf(*part).m_aabbMin;
        for (int i = 1; i <= kSteps; ++i) {
            const Vector3 at = direction * (kRunStep * static_cast<float>(i));
            part->transform().SetPosition(at);
            StepPhysics(1);
            const btBroadphaseProxy& proxy = ProxyOf(*part);
            const Vector3 reach(kRadius, kRadius, kRadius);
            ASSERT_TRUE(Inside(proxy, at - reach, at + reach)) << "step " << i;
            if (proxy.m_aabbMin != lastMin) ++boxChanges;
            lastMin = proxy.m_aabbMin;
        }
        // A box with room only around the part would have to follow it every second step.
        EXPECT_LE(boxChanges, kSteps / 3);
    }
}

TEST_F(PhysicsTest, AFastPartMeetsWhatItRunsIntoInTheStepItFirstOverlapsIt) {
    const struct {
        const char* target;
        const char* heard;
        bool dynamic;
    } targets[] = {
        {"a trigger", "Target:TriggerEnter:Part", false},
        {"a dynamic body", "Target:CollisionEnter:Part", true},
    };
    for (const auto& target : targets) {
        for (const Vector3& direction : kDirections) {
            SCOPED_TRACE(testing::Message() << target.target << " from " << direction);
            engine::ResetEngine();
            // An entry left from the previous direction would end the stepping loop at step 1.
            journal.clear();
            auto* box = Box("Target", {0, 0, 0}, {1, 1, 1}, !target.dynamic);
            // Without gravity the target stays at the origin until the part arrives, so the
            // distances worked out below hold.
            if (target.dynamic) box->gameObject().AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            Listen(*box);
            // The part's surface reaches the target's face at 0.75 m from its centre: from 3.05 m
            // in steps of 0.2 m, at the twelfth step (0.65 m) and not before.
            auto* part = Sphere("Part", direction * 3.05f, 0.25f)->gameObject().AddComponent<engine::Rigidbody>();
            part->SetIsKinematic(true);
            StepPhysics(1);
            int metAt = 0;
            // Two steps past the twelfth are allowed, so late contact shows as 13 or 14 and a
            // missed one as 0. Stopping at the first entry keeps later events out of the journal.
            for (int i = 1; i <= 14 && metAt == 0; ++i) {
                part->transform().SetPosition(direction * (3.05f - kRunStep * static_cast<float>(i)));
                StepPhysics(1);
                if (!journal.empty()) metAt = i;
            }
            EXPECT_EQ(metAt, 12);
            EXPECT_THAT(journal, ElementsAre(target.heard));
        }
    }
}

}  // namespace
