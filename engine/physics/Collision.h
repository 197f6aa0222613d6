#pragma once

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter tells a behaviour about the contact, seen from its own side. The pointers
// are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;      // the other side's collider
    Rigidbody* rigidbody = nullptr;    // the other side's rigidbody, null for static colliders
    GameObject* gameObject = nullptr;  // the object of the other collider
    Transform* transform = nullptr;    // the other rigidbody's object, else the other collider's
    Vector3 point;                     // average contact point, world space
    Vector3 normal;                    // unit contact normal, pointing from the other side towards this one
    Vector3 relativeVelocity;          // this side's velocity minus the other's, just before the contact
};

}  // namespace engine
