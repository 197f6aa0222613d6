/*
 * Checks ray casts against single Bullet shapes centred on the origin, with hits worked out by
 * hand. The first test compares RayHitShape's distance and outward normal for rays that hit, and
 * expects an empty result for rays that miss, start inside or fall short. The second pairs
 * RayNeverHits with RayHitShape: a point the former reports must give no hit in 26 directions.
 * Both rest on the rule that a ray starting inside a shape does not hit it on the way out.
 */
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include "engine/physics/RayShapes.h"

namespace {

// One ray and its expected result; distance and normal are read only when hits is true, so the
// rows for misses just fill them in.
struct RayCase {
    const char* what;
    const btCollisionShape* shape;
    btVector3 origin;
    btVector3 direction;
    bool hits;
    btScalar distance;
    btVector3 normal;
};

}  // namespace

TEST(RayShapesTest, ExactHitsAgainstEachShape) {
    const btSphereShape sphere(1.0f);
    // Bullet takes half extents here, so the box reaches 1, 2 and 3 from its centre: a ray from y
    // = 10 straight down meets it after 8.
    btBoxShape box(btVector3(1, 2, 3));
    const btCapsuleShape upright(0.5f, 2.0f);  // caps at y = +-1, ends at +-1.5
    const btCapsuleShapeZ lying(0.5f, 2.0f);
    const RayCase cases[] = {
        {"sphere head on", &sphere, {0, 0, -5}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"sphere missed", &sphere, {0, 1.5f, -5}, {0, 0, 1}, false, 0, {}},
        {"sphere behind", &sphere, {0, 0, 5}, {0, 0, 1}, false, 0, {}},
        {"from inside the sphere", &sphere, {0, 0, 0.5f}, {0, 0, 1}, false, 0, {}},
        {"sphere out of reach", &sphere, {0, 0, -5}, {0, 0, 1}, false, 0, {}},
        {"box face y", &box, {0.5f, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
        {"box face z from behind", &box, {0, 0, -10}, {0, 0, 1}, true, 7, {0, 0, -1}},
        {"box parallel outside", &box, {1.5f, 0, -10}, {0, 0, 1}, false, 0, {}},
        {"from inside the box", &box, {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"capsule side", &upright, {-5, 0, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"capsule top cap", &upright, {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"capsule above the caps", &upright, {-5, 1.6f, 0}, {1, 0, 0}, false, 0, {}},
        {"from inside the capsule", &upright, {0, 1.2f, 0}, {1, 0, 0}, false, 0, {}},
        {"lying capsule end", &lying, {0, 0, -5}, {0, 0, 1}, true, 3.5f, {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reach is picked by the row's text. The sphere's near side is 4 away, so 3.9 falls
        // just short; under another name the row would get 100 and hit.
        const btScalar reach = std::string(c.what) == "sphere out of reach" ? 3.9f : 100.0f;
        const auto hit = engine::RayHitShape(*c.shape, c.origin, c.direction, reach);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR((hit->normal - c.normal).length(), 0.0f, 1e-4f);
    }
}

TEST(RayShapesTest, APointInsideAShapeIsNeverHitFromThere) {
    const btSphereShape sphere(1.0f);
    btBoxShape box(btVector3(1, 2, 3));
    const btCapsuleShape upright(0.5f, 2.0f);
    const btCapsuleShapeZ lying(0.5f, 2.0f);
    // neverHit is true for the points inside. The capsule cap's point (0.1, 1.3) is about 0.32
    // from the cap's centre at y = 1, within the radius 0.5, although it lies above the straight
    // part.
    const struct {
        const char* what;
        const btCollisionShape* shape;
        btVector3 point;
        bool neverHit;
    } cases[] = {
        {"sphere centre", &sphere, {0, 0, 0}, true},
        {"just inside the sphere", &sphere, {0, 0.99f, 0}, true},
        {"outside the sphere", &sphere, {0, 1.01f, 0}, false},
        {"box corner region", &box, {0.9f, -1.9f, 2.9f}, true},
        {"beyond one box face", &box, {0.5f, 0, 3.2f}, false},
        {"capsule cap", &upright, {0.1f, 1.3f, 0}, true},
        {"beside the capsule", &upright, {0.6f, 0, 0}, false},
        {"lying capsule end", &lying, {0, 0, -1.4f}, true},
        {"above the lying capsule", &lying, {0, 0.6f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::RayNeverHits(*c.shape, c.point), c.neverHit);
        if (!c.neverHit) continue;
        // Every way out, axes and diagonals alike.
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z) {
                    // The zero vector has no direction to normalise, which leaves 26 of the 27
                    // combinations.
                    if (x == 0 && y == 0 && z == 0) continue;
                    const btVector3 direction = btVector3(x, y, z).normalized();
                    EXPECT_FALSE(engine::RayHitShape(*c.shape, c.point, direction, 100.0f));
                }
    }
}
