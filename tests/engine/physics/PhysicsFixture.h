/*
 * Builds small physics scenes for tests and records which contact callbacks their objects hear.
 * The helpers of PhysicsTest create an object, place it, add a collider and hand back the
 * component a test is likely to adjust next. Listen attaches a ContactJournal to an object and
 * points it at the fixture's list, so lines from every listened object land in one sequence, in
 * the order the callbacks ran.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/PlayerLoop.h"
#include "support/HeadlessFixture.h"

// Writes "<object>:<Event>:<other object>" for every contact callback its object hears.
class ContactJournal : public engine::Behaviour {
public:
    // Note writes through this pointer without a null check, so it has to be set before the first
    // contact callback; Listen does that right after adding the component.
    std::vector<std::string>* journal = nullptr;
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        collisions.push_back(collision);
        Note("CollisionEnter", *collision.collider);
    }

private:
    void Note(const char* event, const engine::Collider& other) {
        journal->push_back(name() + ":" + event + ":" + other.name());
    }
};

class PhysicsTest : public testing_support::HeadlessTest {
protected:
    engine::GameObject* Object(const std::string& name, const engine::Vector3& position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Create(name, parent);
        // Set after parenting and in world space: a child at {3, 1, -2} under a parent at {3, 0,
        // -2} ends up 1 m above it, not at the sum of the two.
        object->transform().SetPosition(position);
        return object;
    }

    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& position, float radius,
                                   bool trigger = false) {
        auto* sphere = Object(name, position)->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return sphere;
    }

    // A 1 m tall capsule of radius 0.25 with a dynamic body.
    engine::Rigidbody* Capsule(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* object = Object(name, position);
        auto* capsule = object->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.25f);
        capsule->SetHeight(1.0f);
        // Returns the body rather than the collider, so a caller that needs the shape fetches it
        // with GetComponent.
        return object->AddComponent<engine::Rigidbody>();
    }

    ContactJournal* Listen(engine::Component& on) {
        auto* listener = on.gameObject().AddComponent<ContactJournal>();
        listener->journal = &journal;
        return listener;
    }

    std::vector<std::string> journal;
};
