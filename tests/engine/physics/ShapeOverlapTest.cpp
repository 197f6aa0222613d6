/*
 * Checks the engine's yes-or-no overlap tests, SphereOverlapsShape and ShapesOverlap, first
 * against hand-worked cases and then against Bullet's own narrow phase. The two table tests place
 * shapes a little to either side of contact, or exactly at it, and compare the answer with the
 * row's flag. The random test has no worked answers: it asks BulletContacts about the same pair
 * and poses, and where the two differ it asks Bullet again with one shape resized by Grown.
 * MarginedBox builds the boxes for the placed-pair and random tests and for Grown, so they share
 * one margin rule.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <gtest/gtest.h>

#include "engine/physics/ShapeOverlap.h"

// The function takes no pose for the shape, so each centre is given in the shape's own frame, with
// the shape unrotated at the origin.
TEST(ShapeOverlapTest, ASphereReachesEachShapeOnlyWhereItsSurfaceDoes) {
    const btSphereShape sphere(1.0f);
    // The arguments are half extents, so the faces lie at x = +-1, y = +-2 and z = +-3.
    btBoxShape box(btVector3(1, 2, 3));
    const btCapsuleShape upright(0.5f, 2.0f);  // caps at y = +-1, ends at +-1.5
    // The same size as the upright capsule but along z, so its ends are at z = +-1.5. A 0.2 sphere
    // at z = -1.8 reaches only -1.6 and misses, while one at -1.6 reaches -1.4 and overlaps.
    const btCapsuleShapeZ lying(0.5f, 2.0f);
    // The expected answer for this shape is false even with the sphere centred inside it: an
    // unhandled shape type must report no overlap.
    const btCylinderShape cylinder(btVector3(1, 1, 1));
    // 0.3 m beyond the box's corner on every axis: 0.52 m away, though 0.3 m from each face's plane.
    const btVector3 pastCorner(1.3f, 2.3f, 3.3f);
    // The rows with a centre inside the shape matter because a test that measured only the
    // distance to the surface would miss a small sphere deep within. Beyond the top cap, the
    // distance that counts is to the cap's centre at y = 1: (0.4, 0.9) is 0.98 long, more than the
    // radii's sum of 0.7.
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

namespace {

// Bullet's constructor takes the rotation first; here the position leads so that rows without a
// turn can leave the rotation out.
btTransform At(const btVector3& position, const btQuaternion& rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, position);
}

// Bullet expects the angle in radians, hence the conversion.
btQuaternion Turned(const btVector3& axis, btScalar degrees) { return btQuaternion(axis, degrees * SIMD_PI / 180); }

// Boxes as BoxCollider builds them: the margin inside the box.
btBoxShape MarginedBox(const btVector3& half) {
    // The box is built at its full size first. setMargin then keeps the outer faces where they are
    // and shrinks the inner core to make room for the margin.
    btBoxShape box(half);
    // The margin is capped by the thinnest half extent, since a larger one would turn the core's
    // size negative. A half extent of 0.5 gives 0.04, and one of 0.01 would give 0.01.
    box.setMargin(std::min({btScalar(0.04), half.x(), half.y(), half.z()}));
    return box;
}

}  // namespace

// Touching counts, just apart does not; each case is asked both ways round.
TEST(ShapeOverlapTest, TwoPlacedShapesOverlapExactlyWhereTheirSurfacesMeet) {
    const btSphereShape ball(0.5f);
    // Half extents again: the top is at y = 0.5, the sides at x = +-1 and the ends at z = +-2.
    const btBoxShape slab = MarginedBox({1, 0.5f, 2});
    const btBoxShape cube = MarginedBox({0.5f, 0.5f, 0.5f});
    const btCapsuleShape upright(0.25f, 1.0f);  // axis y = +-0.5, ends at +-0.75
    const btCapsuleShapeZ lying(0.5f, 2.0f);    // axis z = +-1
    const btCapsuleShapeX across(0.25f, 6.0f);  // axis x = +-3
    const btCapsuleShape round(0.5f, 0.0f);     // no straight part: a sphere
    const btVector3 x(1, 0, 0);
    const btVector3 y(0, 1, 0);
    const btVector3 z(0, 0, 1);
    // A unit cube turned 45 degrees reaches root2 / 2 from its centre to an edge, so two such
    // cubes meet edge to edge with their centres root2 apart.
    const btScalar root2 = std::sqrt(btScalar(2));
    // Rows at exact contact use distances that floats hold exactly, such as 1, 1.25 or 0.75. Where
    // an angle or a square root comes in, the rows stay slightly to either side so that rounding
    // cannot decide them. For example, the slab turned 90 degrees ends at x = 2, so a 0.5 ball
    // touches at 2.5 and is tried at 2.49 and 2.51. Along the slab's top edge, the lying capsule's
    // axis is 0.3 out and 0.3 up, 0.42 away and within its radius of 0.5; at 0.4 and 0.4 it is
    // 0.57 away.
    const struct {
        const char* what;
        const btCollisionShape* a;
        btTransform poseA;
        const btCollisionShape* b;
        btTransform poseB;
        bool overlaps;
    } cases[] = {
        {"balls touching", &ball, At({0, 0, 0}), &ball, At({1, 0, 0}), true},
        {"balls apart", &ball, At({0, 0, 0}), &ball, At({1.01f, 0, 0}), false},
        {"ball by a turned slab's end", &ball, At({2.49f, 0, 0}), &slab, At({0, 0, 0}, Turned(y, 90)), true},
        {"ball past a turned slab's end", &ball, At({2.51f, 0, 0}), &slab, At({0, 0, 0}, Turned(y, 90)), false},
        {"ball at the end of a capsule", &ball, At({0, 1.25f, 0}), &upright, At({0, 0, 0}), true},
        {"ball beyond the end of a capsule", &ball, At({0, 1.26f, 0}), &upright, At({0, 0, 0}), false},

        {"capsules side by side, touching", &upright, At({0, 0, 0}), &upright, At({0.5f, 0, 0}), true},
        {"capsules side by side, apart", &upright, At({0, 0, 0}), &upright, At({0.51f, 0, 0}), false},
        {"capsules end to end, touching", &upright, At({0, 0, 0}), &upright, At({0, 1.5f, 0}), true},
        {"capsules end to end, apart", &upright, At({0, 0, 0}), &upright, At({0, 1.51f, 0}), false},
        {"capsules crossing, touching", &upright, At({0, 0, 0}), &lying, At({0.75f, 0, 0}), true},
        {"capsules crossing, apart", &upright, At({0, 0, 0}), &lying, At({0.76f, 0, 0}), false},
        {"capsule crossing above another's end", &upright, At({0, 0, 0}), &lying, At({0, 1.2f, 0}), true},
        {"capsule crossing beyond another's end", &upright, At({0, 0, 0}), &lying, At({0, 1.3f, 0}), false},
        {"capsule without a straight part", &round, At({0, 1.25f, 0}), &upright, At({0, 0, 0}), true},
        {"capsule without a straight part, apart", &round, At({0, 1.26f, 0}), &upright, At({0, 0, 0}), false},

        {"capsule standing on a slab", &upright, At({0, 1.25f, 0}), &slab, At({0, 0, 0}), true},
        {"capsule standing above a slab", &upright, At({0, 1.26f, 0}), &slab, At({0, 0, 0}), false},
        {"capsule at a slab's side", &upright, At({1.25f, 0, 0}), &slab, At({0, 0, 0}), true},
        {"capsule clear of a slab's side", &upright, At({1.26f, 0, 0}), &slab, At({0, 0, 0}), false},
        // Within reach of both side planes, but only 0.24 m (or 0.255 m) from the upright edge.
        {"capsule at a slab's edge", &upright, At({1.17f, 0, 2.17f}), &slab, At({0, 0, 0}), true},
        {"capsule past a slab's edge", &upright, At({1.18f, 0, 2.18f}), &slab, At({0, 0, 0}), false},
        {"capsule along a slab's top edge", &lying, At({1.3f, 0.8f, 0}), &slab, At({0, 0, 0}), true},
        {"capsule along and clear of a slab's top edge", &lying, At({1.4f, 0.9f, 0}), &slab, At({0, 0, 0}), false},
        // Longer than the slab and level with its top: nearest at the top's edges, far from either end.
        {"long capsule lying on a slab", &across, At({0, 0.75f, 0}), &slab, At({0, 0, 0}), true},
        {"long capsule above a slab", &across, At({0, 0.76f, 0}), &slab, At({0, 0, 0}), false},
        {"capsule inside a slab", &upright, At({0.5f, 0, 1}, Turned(x, 90)), &slab, At({0, 0, 0}), true},
        {"capsule through a slab", &across, At({0, 0, 0}, Turned(y, 30)), &slab, At({0, 0, 0}), true},
        // A cube turned 45 degrees about y reaches sqrt 2 / 2 out along x.
        {"capsule at a turned cube's edge", &upright, At({0.7071f + 0.245f, 0, 0}), &cube, At({0, 0, 0}, Turned(y, 45)),
         true},
        {"capsule past a turned cube's edge", &upright, At({0.7071f + 0.255f, 0, 0}), &cube,
         At({0, 0, 0}, Turned(y, 45)), false},

        {"cubes face to face", &cube, At({0, 0, 0}), &cube, At({1, 0, 0}), true},
        {"cubes apart", &cube, At({0, 0, 0}), &cube, At({1.001f, 0, 0}), false},
        {"cube inside a slab", &cube, At({0.2f, 0, 1}, Turned(z, 20)), &slab, At({0, 0, 0}), true},
        {"turned cube's edge at a face", &cube, At({0, 0, 0}), &cube, At({1.2f, 0, 0}, Turned(z, 45)), true},
        {"turned cube's edge short of a face", &cube, At({0, 0, 0}), &cube, At({1.215f, 0, 0}, Turned(z, 45)), false},
        // Edge across edge: only the cross of the two edges separates these.
        {"crossed edges meeting", &cube, At({0, 0, 0}, Turned(z, 45)), &cube, At({0, root2 - 0.01f, 0}, Turned(x, 45)),
         true},
        {"crossed edges apart", &cube, At({0, 0, 0}, Turned(z, 45)), &cube, At({0, root2 + 0.01f, 0}, Turned(x, 45)),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::ShapesOverlap(*c.a, c.poseA, *c.b, c.poseB), c.overlaps);
        // Each pose moves with its shape, so the geometry is unchanged and the answer must be too.
        // This matters for mixed pairs, such as a capsule and a box, which can arrive in either
        // order.
        EXPECT_EQ(engine::ShapesOverlap(*c.b, c.poseB, *c.a, c.poseA), c.overlaps);
    }
}

namespace {

// What Bullet's contact generation says, read as trigger pairs were before the exact tests: some
// contact point at a distance of 0 or less.
class BulletContacts {
public:
    // Runs the narrow phase on just this pair, without a collision world: wrap both shapes in
    // temporary objects, have the dispatcher pick the algorithm for their types, process once and
    // read the contacts it left.
    bool Overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                 const btTransform& poseB) {
        btCollisionObject objectA;
        btCollisionObject objectB;
        // setCollisionShape wants a non-const pointer, so the cast is only there to satisfy its
        // signature.
        objectA.setCollisionShape(const_cast<btCollisionShape*>(&a));
        objectB.setCollisionShape(const_cast<btCollisionShape*>(&b));
        objectA.setWorldTransform(poseA);
        objectB.setWorldTransform(poseB);
        // The null parent and the -1 indices mark the shape as standing alone, not as a child of a
        // compound or a part of a mesh.
        const btCollisionObjectWrapper wrapA(nullptr, &a, &objectA, poseA, -1, -1);
        const btCollisionObjectWrapper wrapB(nullptr, &b, &objectB, poseB, -1, -1);
        // With no manifold passed in, the algorithm obtains its own from the dispatcher, which is
        // why the contacts can be found there afterwards.
        btCollisionAlgorithm* algorithm =
            m_dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&wrapA, &wrapB);
        algorithm->processCollision(&wrapA, &wrapB, btDispatcherInfo(), &result);
        bool overlaps = false;
        // Each call gives its manifolds back before returning, so the dispatcher holds only those
        // of the current pair. The distance has to be tested as well as the presence of a point,
        // because Bullet also records points for shapes that are close but still apart.
        for (int m = 0; m < m_dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = m_dispatcher.getManifoldByIndexInternal(m);
            for (int c = 0; c < manifold->getNumContacts(); ++c)
                overlaps |= manifold->getContactPoint(c).getDistance() <= 0;
        }
        // The algorithm lives in memory from the dispatcher, so it is destroyed by hand and its
        // memory returned, not deleted. The destructor releases the manifold, so this must come
        // after the contacts are read.
        algorithm->~btCollisionAlgorithm();
        m_dispatcher.freeCollisionAlgorithm(algorithm);
        return overlaps;
    }

private:
    // Must be declared before the dispatcher, which keeps a pointer to it: members are built in
    // this order and destroyed in reverse.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
};

bool IsBox(const btCollisionShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }

// The shape with `by` more (or, below 0, less) all round.
std::unique_ptr<btConvexShape> Grown(const btConvexShape& shape, btScalar by) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius() + by);
        case BOX_SHAPE_PROXYTYPE: {
            // These half extents include the margin and so give the real outer size; the margin is
            // then worked out afresh for the new size.
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::make_unique<btBoxShape>(MarginedBox(half + btVector3(by, by, by)));
        }
        // Whatever is neither a sphere nor a box is cast to a capsule unchecked, so callers may
        // pass only these three kinds. A negative change must also stay smaller than the radius or
        // half extents.
        default: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Changing the radius alone moves the sides and both ends by the same amount, so the
            // straight part keeps its length.
            const btScalar radius = capsule.getRadius() + by;
            // The capsule constructors take the whole straight length, while getHalfHeight returns
            // half of it.
            const btScalar straight = 2 * capsule.getHalfHeight();
            switch (capsule.getUpAxis()) {
                case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
                case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
                default: return std::make_unique<btCapsuleShape>(radius, straight);
            }
        }
    }
}

}  // namespace

// Over many random poses of every pair of shape kinds, the exact test agrees with Bullet's contact
// generation except within a hair of the surface, or within a box's margin of a box: Bullet rounds a
// box's edges by its margin where it meets a capsule (up to 0.03 m in at a corner).
TEST(ShapeOverlapTest, TwoPlacedShapesOverlapWhereBulletsContactsSayTheyDo) {
    const btSphereShape ball(0.4f);
    const btBoxShape slab = MarginedBox({0.6f, 0.3f, 0.9f});
    const btBoxShape cube = MarginedBox({0.35f, 0.35f, 0.35f});
    const btCapsuleShape upright(0.25f, 1.0f);
    const btCapsuleShapeX across(0.3f, 0.6f);
    const btConvexShape* shapes[] = {&ball, &slab, &cube, &upright, &across};
    BulletContacts bullet;
    // The fixed seed makes a failing pose come up again on the next run with the same standard
    // library.
    std::mt19937 random(7);
    // Offsets within 1 of the origin keep the shapes near enough that overlapping and separate
    // pairs both turn up often.
    std::uniform_real_distribution<btScalar> offset(-1.0f, 1.0f);
    std::normal_distribution<btScalar> spin(0, 1);
    auto pose = [&] {
        // Four normally distributed components, once normalized, give rotations spread evenly over
        // all orientations.
        const btQuaternion rotation(spin(random), spin(random), spin(random), spin(random));
        return btTransform(rotation.normalized(), btVector3(offset(random), offset(random), offset(random)));
    };
    for (const btConvexShape* a : shapes) {
        for (const btConvexShape* b : shapes) {
            // The slab and the cube share Bullet's name for a box, so the trace does not tell them
            // apart.
            SCOPED_TRACE(std::string(a->getName()) + " and " + b->getName());
            // These count the exact test's answers, not Bullet's.
            int overlapping = 0;
            int apart = 0;
            for (int i = 0; i < 400; ++i) {
                const btTransform poseA = pose();
                const btTransform poseB = pose();
                const bool exact = engine::ShapesOverlap(*a, poseA, *b, poseB);
                (exact ? overlapping : apart) += 1;
                if (exact == bullet.Overlap(*a, poseA, *b, poseB)) continue;
                // A disagreement must lie where Bullet itself changes its mind within the allowance.
                const btScalar allowance = IsBox(*a) || IsBox(*b) ? 0.035f : 0.002f;
                // Only the first shape is resized. Grown must overlap and shrunk must not,
                // whichever of the two tests said yes, so the same pair of checks serves both
                // directions. A 0.4 ball against the slab is tried at 0.435 and 0.365.
                EXPECT_TRUE(bullet.Overlap(*Grown(*a, allowance), poseA, *b, poseB)) << "pose " << i;
                EXPECT_FALSE(bullet.Overlap(*Grown(*a, -allowance), poseA, *b, poseB)) << "pose " << i;
            }
            // Both answers come up often, so neither could pass by always giving one.
            EXPECT_GT(overlapping, 40);
            // With 400 poses for each pair, each answer must come up in more than a tenth of them.
            EXPECT_GT(apart, 40);
        }
    }
}
