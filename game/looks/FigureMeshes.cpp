// The people: rounded low-poly parts for the six-part figure (body, head, two hands, two legs).
// Each part is built in the unit space of its object, whose scale and collider the figure prefab
// sets, so the ragdoll keeps its shapes. The material tints a part; vertex colours carry what
// stays the same under every tint (eyes, hair, a guard's cap, shoes).

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr int kHeadSegments = 14;
constexpr int kHeadRings = 10;
constexpr int kSmallSegments = 8;
constexpr int kSmallRings = 6;

constexpr Color kSkin{0.96f, 0.78f, 0.64f, 1.0f};
constexpr Color kEyes{0.08f, 0.08f, 0.1f, 1.0f};
constexpr Color kHair{0.33f, 0.22f, 0.14f, 1.0f};
constexpr Color kCap{0.12f, 0.17f, 0.42f, 1.0f};
constexpr Color kBrim{0.07f, 0.09f, 0.22f, 1.0f};
constexpr Color kBadge{0.95f, 0.78f, 0.25f, 1.0f};
// Darkens the part's tint: shoes and belts.
constexpr Color kShade{0.3f, 0.3f, 0.3f, 1.0f};

Matrix4x4 At(const Vector3& position, const Vector3& scale) {
    return Matrix4x4::TRS(position, Quaternion::identity(), scale);
}

void Face(MeshBuilder& b) {
    b.Place(At({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), kSkin);
    b.Sphere(kHeadSegments, kHeadRings);
    for (const float side : {-1.0f, 1.0f}) {
        b.Place(At({0.16f * side, 0.04f, 0.45f}, {0.13f, 0.15f, 0.1f}), kEyes);
        b.Sphere(kSmallSegments, kSmallRings);
    }
    b.Place(At({0.0f, -0.18f, 0.46f}, {0.16f, 0.035f, 0.06f}), kEyes);
    b.Cube();
}

engine::Mesh Head() {
    MeshBuilder b;
    Face(b);
    // Short hair: a cap of an ellipsoid set back so that the eyes stay clear.
    b.Place(At({0.0f, 0.2f, -0.06f}, {1.05f, 0.62f, 1.0f}), kHair);
    b.Sphere(kHeadSegments, kHeadRings);
    return b.Finish("Meshes/Figure/Head");
}

engine::Mesh GuardHead() {
    MeshBuilder b;
    Face(b);
    b.Place(At({0.0f, 0.34f, -0.02f}, {1.08f, 0.18f, 1.08f}), kCap);
    b.Cylinder(kHeadSegments);
    b.Place(At({0.0f, 0.19f, 0.34f}, {0.8f, 0.03f, 0.6f}), kBrim);
    b.Cylinder(kHeadSegments);
    b.Place(At({0.0f, 0.36f, 0.54f}, {0.14f, 0.12f, 0.04f}), kBadge);
    b.Cube();
    return b.Finish("Meshes/Figure/GuardHead");
}

engine::Mesh Hand() {
    MeshBuilder b;
    b.Place(Matrix4x4::identity(), kSkin);
    b.Sphere(kSmallSegments, kSmallRings);
    return b.Finish("Meshes/Figure/Hand");
}

engine::Mesh Torso() {
    MeshBuilder b;
    b.RoundedCube(0.3f, 3);
    return b.Finish("Meshes/Figure/Torso");
}

engine::Mesh GuardTorso() {
    MeshBuilder b;
    b.RoundedCube(0.3f, 3);
    b.Place(At({0.0f, -0.3f, 0.0f}, {1.03f, 0.12f, 1.06f}), kShade);
    b.RoundedCube(0.3f, 2);
    return b.Finish("Meshes/Figure/GuardTorso");
}

engine::Mesh Leg() {
    MeshBuilder b;
    b.RoundedCube(0.4f, 2);
    b.Place(At({0.0f, -0.4f, 0.08f}, {1.1f, 0.24f, 1.2f}), kShade);
    b.RoundedCube(0.4f, 2);
    return b.Finish("Meshes/Figure/Leg");
}

// Under the player, flat on the floor: a ring of `segments` quads between two radii.
engine::Mesh MarkerRing() {
    MeshBuilder b;
    constexpr int segments = 24;
    constexpr float inner = 0.5f, outer = 0.72f;
    for (int s = 0; s <= segments; ++s) {
        const float yaw = 2.0f * engine::Mathf::PI * static_cast<float>(s) / segments;
        const Vector3 dir(std::sin(yaw), 0.0f, std::cos(yaw));
        b.Vertex(dir * inner, Vector3::up());
        b.Vertex(dir * outer, Vector3::up());
    }
    for (int s = 0; s < segments; ++s) b.Quad(2 * s, 2 * s + 1, 2 * s + 3, 2 * s + 2);
    return b.Finish("Meshes/Figure/MarkerRing");
}

// Over the player's head, pointing down at it: a cone with its tip at the bottom.
engine::Mesh MarkerArrow() {
    MeshBuilder b;
    constexpr int segments = 12;
    const int tip = b.Vertex({0.0f, -0.5f, 0.0f}, Vector3::down());
    const int top = b.Vertex({0.0f, 0.5f, 0.0f}, Vector3::up());
    for (int s = 0; s <= segments; ++s) {
        const float yaw = 2.0f * engine::Mathf::PI * static_cast<float>(s) / segments;
        const Vector3 dir(std::sin(yaw), 0.0f, std::cos(yaw));
        b.Vertex(dir * 0.5f + Vector3(0.0f, 0.5f, 0.0f), (dir + Vector3(0.0f, -0.5f, 0.0f)).normalized());
        b.Vertex(dir * 0.5f + Vector3(0.0f, 0.5f, 0.0f), Vector3::up());
    }
    for (int s = 0; s < segments; ++s) {
        const int side = 2 + 2 * s;
        b.Triangle(tip, side, side + 2);
        b.Triangle(top, side + 1, side + 3);
    }
    return b.Finish("Meshes/Figure/MarkerArrow");
}

// Over a guard that has seen someone: an exclamation mark, round all the way so it reads from
// every side.
engine::Mesh AlertMark() {
    MeshBuilder b;
    b.Place(Matrix4x4::TRS({0.0f, 0.3f, 0.0f}, Quaternion::identity(), {0.16f, 0.28f, 0.16f}));
    b.Capsule(kSmallSegments, 3);
    b.Place(At({0.0f, -0.22f, 0.0f}, {0.17f, 0.17f, 0.17f}));
    b.Sphere(kSmallSegments, kSmallRings);
    return b.Finish("Meshes/Figure/AlertMark");
}

}  // namespace

ENGINE_REGISTER_MESH("Meshes/Figure/AlertMark", AlertMark);
ENGINE_REGISTER_MESH("Meshes/Figure/Head", Head);
ENGINE_REGISTER_MESH("Meshes/Figure/GuardHead", GuardHead);
ENGINE_REGISTER_MESH("Meshes/Figure/Hand", Hand);
ENGINE_REGISTER_MESH("Meshes/Figure/Torso", Torso);
ENGINE_REGISTER_MESH("Meshes/Figure/GuardTorso", GuardTorso);
ENGINE_REGISTER_MESH("Meshes/Figure/Leg", Leg);
ENGINE_REGISTER_MESH("Meshes/Figure/MarkerRing", MarkerRing);
ENGINE_REGISTER_MESH("Meshes/Figure/MarkerArrow", MarkerArrow);
