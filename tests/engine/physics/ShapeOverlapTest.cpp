#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include "engine/physics/ShapeOverlap.h"

TEST(ShapeOverlapTest, ASphereReachesEachShapeOnlyWhereItsSurfaceDoes) {
    const btSphereShape sphere(1.0f);
    btBoxShape box(btVector3(1, 2, 3));
    const btCapsuleShape upright(0.5f, 2.0f);  // caps at y = +-1, ends at +-1.5
    const btCapsuleShapeZ lying(0.5f, 2.0f);
    const btCylinderShape cylinder(btVector3(1, 1, 1));
    // 0.3 m beyond the box's corner on every axis: 0.52 m away, though 0.3 m from each face's plane.
    const btVector3 pastCorner(1.3f, 2.3f, 3.3f);
    const struct {
        const char* what;
        const btCollisionShape* shape;
        btVector3 centre;
        btScalar radius;
        bool overlaps;
    } cases[] = {
        {"spheres touching", &sphere, {0, 1.5f, 0}, 0.5f, true},
        {"spheres apart", &sphere, {0, 1.51f, 0}, 0.5f, false},
        {"inside the sphere", &sphere, {0.2f, 0, 0}, 0.1f, true},
        {"across a box face", &box, {0, 0, 3.4f}, 0.5f, true},
        {"short of a box face", &box, {0, 0, 3.6f}, 0.5f, false},
        {"past a box corner, in reach of its planes only", &box, pastCorner, 0.5f, false},
        {"past a box corner, in reach of the corner", &box, pastCorner, 0.53f, true},
        {"inside the box", &box, {0.5f, -1, 2}, 0.01f, true},
        {"beside the capsule", &upright, {0.9f, 0.5f, 0}, 0.4f, true},
        {"clear of the capsule side", &upright, {1.0f, 0.5f, 0}, 0.4f, false},
        {"over the top cap", &upright, {0, 2.0f, 0}, 0.5f, true},
        {"beyond the top cap", &upright, {0.4f, 1.9f, 0}, 0.2f, false},
        {"off the lying capsule's end", &lying, {0, 0, -1.8f}, 0.2f, false},
        {"at the lying capsule's end", &lying, {0, 0, -1.6f}, 0.2f, true},
        {"a shape colliders never build", &cylinder, {0, 0, 0}, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::SphereOverlapsShape(*c.shape, c.centre, c.radius), c.overlaps);
    }
}
