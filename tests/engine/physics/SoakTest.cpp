/*
 * Drives the physics world through long random sequences of scene changes and checks it after each
 * one against a model computed afresh from the components. FromComponents walks the live colliders
 * and bodies to predict the number of Bullet objects and each collider's body, keeping no state
 * between rounds, so an error cannot carry over into the expectation. Every seed starts from a
 * reset engine and must end with an empty world.
 */
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace {

// What the world should hold, worked out from the components alone.
struct Expected {
    std::size_t bulletObjects = 0;
    bool attachmentsRight = true;
};

// Searches from the collider's own object up through its parents. A body that is inactive or
// disabled is passed over, so the collider may belong to one further up, or to none, which gives
// null.
engine::Rigidbody* NearestLiveBody(const engine::Collider& collider) {
    for (const engine::Transform* t = &collider.transform(); t; t = t->parent())
        for (engine::Rigidbody* body : t->gameObject().GetComponents<engine::Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

Expected FromComponents() {
    Expected expected;
    expected.bulletObjects = engine::FindObjectsOfType<engine::Rigidbody>().size();
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        engine::Rigidbody* nearest = NearestLiveBody(*collider);
        if (collider->attachedRigidbody() != nearest) expected.attachmentsRight = false;
        // A plain collider under a live body adds no object of its own, but a trigger does even
        // when it has a body. A body with one plain collider and one trigger therefore counts as
        // 2.
        if (collider->isTrigger() || !nearest) ++expected.bulletObjects;
    }
    return expected;
}

}  // namespace

// Random adds, removals, switches and steps: the world must always match the components, and
// nothing may be left dangling (the sanitizer build runs this too).
TEST_F(PhysicsTest, RandomChangesKeepTheWorldConsistent) {
    for (const unsigned seed : {12345u, 777u, 2024u}) {
        SCOPED_TRACE(seed);
        engine::ResetEngine();
        std::mt19937 random(seed);
        // Gives 0 to n - 1, so n must not be 0. Taking the remainder directly, without a library
        // distribution, keeps the sequence for a seed the same on every platform.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<engine::Ref<engine::GameObject>> objects;

        for (int round = 0; round < 400; ++round) {
            // References to destroyed objects test false; dropping them first means the pick below
            // is a live object, or null when none are left.
            std::erase_if(objects, [](const auto& o) { return !o; });
            const int count = static_cast<int>(objects.size());
            engine::GameObject* some = count == 0 ? nullptr : objects[static_cast<std::size_t>(pick(count))].Get();
            // Creation has two of the nine values, and the last one, 8, falls through to stepping.
            switch (pick(9)) {
                case 0:
                case 1: {
                    engine::GameObject* parent = pick(3) == 0 ? some : nullptr;
                    const engine::Vector3 at{static_cast<float>(pick(5)), static_cast<float>(pick(5)), 0};
                    engine::GameObject* object = Object("O", at, parent);
                    objects.emplace_back(object);
                    if (pick(2)) {
                        object->AddComponent<engine::SphereCollider>()->SetIsTrigger(pick(3) == 0);
                    } else {
                        object->AddComponent<engine::BoxCollider>();
                    }
                    // Asking for the base type finds whichever collider was just added.
                    Listen(*object->transform().GetComponent<engine::Collider>());
                    break;
                }
                case 2:
                    // The check keeps each object to one body at most.
                    if (some && !some->GetComponent<engine::Rigidbody>()) some->AddComponent<engine::Rigidbody>();
                    break;
                case 3:
                    if (some) some->SetActive(!some->activeSelf());
                    break;
                case 4:
                    if (some)
                        if (auto* body = some->GetComponent<engine::Rigidbody>())
                            body->SetIsKinematic(!body->isKinematic());
                    break;
                case 5:
                    if (some)
                        if (auto* collider = some->GetComponent<engine::Collider>())
                            collider->SetEnabled(!collider->enabled());
                    break;
                case 6:
                    // Both ways of destroying are mixed, so the checks below also run while a
                    // deferred destroy is still pending.
                    if (some) pick(2) ? engine::Destroy(some) : engine::DestroyImmediate(some);
                    break;
                case 7:
                    if (some)
                        if (auto* collider = some->GetComponent<engine::Collider>())
                            collider->SetIsTrigger(!collider->isTrigger());
                    break;
                default: StepPhysics(1 + pick(3)); break;
            }
            if (round % 10 == 0) Step(1);  // deferred destroys take effect
            const Expected expected = FromComponents();
            // A mismatch ends the test at once, since later rounds would only build on the broken
            // state.
            ASSERT_TRUE(expected.attachmentsRight) << "round " << round;
            ASSERT_EQ(engine::PhysicsWorld::Get().bulletObjectCount(), expected.bulletObjects) << "round " << round;
            // The results are ignored: the queries are there to make the world visit its objects
            // right after each change.
            engine::Physics::Raycast({0, 10, 0}, {0, -1, 0});
            engine::Physics::OverlapSphere({2, 2, 0}, 3.0f);
        }
        // The list still holds its references here, and they must not keep anything in the physics
        // world.
        engine::ResetEngine();
        EXPECT_EQ(engine::PhysicsWorld::Get().bulletObjectCount(), 0u);
    }
}
