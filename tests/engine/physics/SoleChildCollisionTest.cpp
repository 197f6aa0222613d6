/*
 * Steps two Bullet collision worlds in lockstep over one scene, one built on
 * engine::CollisionConfiguration and one on btDefaultCollisionConfiguration, and expects their
 * contacts to be equal bit for bit. A shared plan describes the objects, a seeded generator gives
 * each a pose per step, and both worlds are posed, altered and collided before their manifolds are
 * compared by index. Bullet keeps pair algorithms and manifolds from step to step, so a change
 * made to one world must reach the other in the same step. A second test checks the Serves
 * predicate on single shape pairs, without a world.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/CollisionConfiguration.h"
#include "engine/physics/SoleChildCollisionAlgorithm.h"

namespace {

// Boxes as BoxCollider builds them: the margin inside the box.
std::unique_ptr<btBoxShape> MarginedBox(const btVector3& half) {
    auto box = std::make_unique<btBoxShape>(half);
    // A box keeps its outer size when its margin changes, so the margin is taken from its core;
    // one above the smallest half extent would turn the core inside out. For the limb, with 0.1,
    // 0.3 and 0.08, the minimum is 0.04.
    box->setMargin(std::min({btScalar(0.04), half.x(), half.y(), half.z()}));
    return box;
}

btQuaternion Turned(const btVector3& axis, btScalar degrees) { return btQuaternion(axis, degrees * SIMD_PI / 180); }

// What one object of the scene is: a static shape of its own, or a body's compound with children.
struct ObjectPlan {
    const char* what;
    std::vector<std::pair<btTransform, int>> children;  // pose on the body, shape; none: static
    // Index into ContactWorld's shapes. The -1 of a body is never used as one, since the
    // constructor reads this field only when there are no children.
    int shape = -1;                                     // a static object's own shape
    btVector3 home;
    btScalar wander = 0;  // how far it strays from home, in metres
    bool turns = false;
};

// One collision world over the plan, with the configuration under test or Bullet's own. Both
// worlds are fed the same poses; their contacts must agree to the bit.
class ContactWorld {
public:
    ContactWorld(std::unique_ptr<btDefaultCollisionConfiguration> configuration, const std::vector<ObjectPlan>& plan)
        : m_configuration(std::move(configuration)),
          m_dispatcher(m_configuration.get()),
          m_world(&m_dispatcher, &m_broadphase, m_configuration.get()) {
        // The push order must follow the Shape enum, whose values index this vector: Floor is 0
        // and Crate is 6.
        m_shapes.push_back(MarginedBox({8, 0.5f, 8}));                      // floor
        m_shapes.push_back(MarginedBox({0.5f, 2, 4}));                      // wall
        m_shapes.push_back(std::make_unique<btCapsuleShape>(0.25f, 1.0f));  // character
        m_shapes.push_back(std::make_unique<btSphereShape>(0.12f));         // head
        m_shapes.push_back(MarginedBox({0.1f, 0.3f, 0.08f}));               // limb
        m_shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.2f, 0.6f));  // lying
        m_shapes.push_back(MarginedBox({0.2f, 0.2f, 0.2f}));                // crate
        // Reaches the crate only because it was pushed last. Its half extents of 0.2 become 0.3,
        // 0.1 and 0.4.
        m_shapes.back()->setLocalScaling({1.5f, 0.5f, 2});                  // scaled
        for (const ObjectPlan& object : plan) {
            auto bullet = std::make_unique<btCollisionObject>();
            if (object.children.empty()) {
                bullet->setCollisionShape(m_shapes[object.shape].get());
            } else {
                // The false leaves out the compound's own AABB tree. Children are held by raw
                // pointer and one shape may serve several bodies, so m_shapes has to keep them
                // alive.
                auto compound = std::make_unique<btCompoundShape>(false);
                for (const auto& [pose, shape] : object.children) compound->addChildShape(pose, m_shapes[shape].get());
                bullet->setCollisionShape(compound.get());
                bullet->setCollisionFlags(0);  // a moving body, which pairs with everything
                m_compounds.push_back(std::move(compound));
            }
            // Shape and pose are set before the object is added, because adding it computes the
            // bounding box of its broadphase proxy from both.
            bullet->setWorldTransform(btTransform(btQuaternion::getIdentity(), object.home));
            m_world.addCollisionObject(bullet.get());
            m_objects.push_back(std::move(bullet));
        }
    }

    // The object number is its place in the plan. Only the transform changes here; the broadphase
    // learns of it in Collide.
    void Place(std::size_t object, const btTransform& pose) { m_objects[object]->setWorldTransform(pose); }

    // Takes a body's last child away, as a collider torn down with its body still standing does.
    void DropLastChild(std::size_t object) {
        // The cast holds only for objects planned with children, as the floor and wall carry plain
        // boxes, and at least one child must be left. The algorithms of existing pairs are kept,
        // so they have to cope with a compound that shrinks under them, even to nothing.
        auto& compound = static_cast<btCompoundShape&>(*m_objects[object]->getCollisionShape());
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }

    // Gives a body another child and drops its pairs' algorithms, as PhysicsWorld does.
    void AddChild(std::size_t object, const btTransform& pose, int shape) {
        auto& compound = static_cast<btCompoundShape&>(*m_objects[object]->getCollisionShape());
        compound.addChildShape(pose, m_shapes[shape].get());
        // The broadphase box has to grow with the new child. Cleaning then frees the algorithms
        // but keeps the pairs, so the next dispatch chooses afresh by the new child count; one
        // chosen for a single child would not fit two.
        m_world.updateSingleAabb(m_objects[object].get());
        m_broadphase.getOverlappingPairCache()->cleanProxyFromPairs(m_objects[object]->getBroadphaseHandle(),
                                                                    &m_dispatcher);
    }

    void Collide() {
        m_world.updateAabbs();
        m_world.performDiscreteCollisionDetection();
    }

    // The two worlds hold different objects at different addresses, so bodies are compared by plan
    // index. An unknown pointer gives the object count.
    std::size_t IndexOf(const btCollisionObject* object) const {
        for (std::size_t i = 0; i < m_objects.size(); ++i)
            if (m_objects[i].get() == object) return i;
        return m_objects.size();
    }

    const btCollisionDispatcher& dispatcher() const { return m_dispatcher; }

    int PairsServedBySoleChild() {
        int served = 0;
        btBroadphasePairArray& pairs = m_broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        // A pair without an algorithm holds null, which the cast passes through as null, so it is
        // not counted.
        for (int i = 0; i < pairs.size(); ++i)
            if (dynamic_cast<engine::SoleChildCollisionAlgorithm*>(pairs[i].m_algorithm)) ++served;
        return served;
    }

private:
    // Members are initialised in declaration order: the dispatcher's constructor reads the
    // configuration, so the configuration must stay above it.
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCompoundShape>> m_compounds;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: it tells 0 from -0, and two NaNs with the same bits count as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    // Compares the three coordinates only, as the fourth float of a btVector3 carries no part of
    // the position. Overload resolution prefers this function to the template.
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

// Every manifold in the same order, between the same objects, with the same points to the bit.
void ExpectSameContacts(const ContactWorld& ours, const ContactWorld& bullets, int step, int& points) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int manifolds = bullets.dispatcher().getNumManifolds();
    // A failed ASSERT leaves this function only, so the caller must check for failure itself.
    // Equal counts also keep the index loop below within both worlds.
    ASSERT_EQ(ours.dispatcher().getNumManifolds(), manifolds);
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& a = *ours.dispatcher().getManifoldByIndexInternal(m);
        const btPersistentManifold& b = *bullets.dispatcher().getManifoldByIndexInternal(m);
        SCOPED_TRACE("manifold " + std::to_string(m));
        ASSERT_EQ(ours.IndexOf(a.getBody0()), bullets.IndexOf(b.getBody0()));
        ASSERT_EQ(ours.IndexOf(a.getBody1()), bullets.IndexOf(b.getBody1()));
        ASSERT_EQ(a.getNumContacts(), b.getNumContacts());
        for (int c = 0; c < a.getNumContacts(); ++c) {
            const btManifoldPoint& p = a.getContactPoint(c);
            const btManifoldPoint& q = b.getContactPoint(c);
            EXPECT_TRUE(SameBits(p.m_localPointA, q.m_localPointA));
            EXPECT_TRUE(SameBits(p.m_localPointB, q.m_localPointB));
            EXPECT_TRUE(SameBits(p.m_positionWorldOnB, q.m_positionWorldOnB));
            EXPECT_TRUE(SameBits(p.m_normalWorldOnB, q.m_normalWorldOnB));
            EXPECT_TRUE(SameBits(p.m_distance1, q.m_distance1));
            EXPECT_EQ(p.m_index0, q.m_index0);
            EXPECT_EQ(p.m_index1, q.m_index1);
            EXPECT_EQ(p.m_partId0, q.m_partId0);
            EXPECT_EQ(p.m_partId1, q.m_partId1);
        }
        // Adds to the caller's running total, counting one world's points.
        points += a.getNumContacts();
    }
}

enum Shape { Floor, Wall, Character, Head, Limb, Lying, Crate };

btTransform Offset(const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return btTransform(turn, at);
}

// Characters, ragdoll parts and crates wandering over a floor and into a wall and each other.
const std::vector<ObjectPlan>& Plan() {
    // The test takes entry 4 as the head and the last entry as the two-part body, so new entries
    // must not shift them. Homes are chosen to touch: the floor's top is at y = 0, where a
    // character's capsule ends (0.75 - 0.5 - 0.25), and the second character reaches x = 1.55,
    // past the wall's face at 1.5.
    static const std::vector<ObjectPlan> plan = {
        {"floor", {}, Floor, {0, -0.5f, 0}},
        {"wall", {}, Wall, {2, 1.5f, 0}},
        {"character standing", {{Offset({0, 0.75f, 0}), Character}}, -1, {0, 0, 0}, 0.4f},
        {"character near the wall", {{Offset({0, 0.75f, 0}), Character}}, -1, {1.3f, 0, 0.3f}, 0.4f},
        {"head", {{Offset({0, 0, 0}), Head}}, -1, {0.4f, 0.15f, 0}, 0.5f, true},
        {"limb, offset and turned",
         {{Offset({0.05f, 0.1f, 0}, Turned({0, 0, 1}, 30)), Limb}},
         -1,
         {-0.3f, 0.3f, 0.2f},
         0.5f,
         true},
        {"lying capsule", {{Offset({0, 0.2f, 0}), Lying}}, -1, {0.2f, 0, -0.4f}, 0.4f, true},
        {"scaled crate", {{Offset({0, 0.1f, 0}, Turned({0, 1, 0}, 20)), Crate}}, -1, {-0.6f, 0.1f, 0}, 0.4f, true},
        {"hand", {{Offset({0, 0, 0.05f}), Head}}, -1, {0.1f, 0.3f, 0.3f}, 0.6f, true},
        {"shin", {{Offset({0, -0.1f, 0}, Turned({1, 0, 0}, 50)), Limb}}, -1, {-0.1f, 0.2f, -0.2f}, 0.6f, true},
        {"body of two parts",
         {{Offset({0, 0.6f, 0}), Character}, {Offset({0, 1.5f, 0}), Head}},
         -1,
         {0.6f, 0, 0.6f},
         0.4f},
    };
    return plan;
}

// Each call advances the generator, so a step's poses must be drawn once and given to both worlds.
std::vector<btTransform> Poses(std::mt19937& random, int step) {
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    std::vector<btTransform> poses;
    for (const ObjectPlan& object : Plan()) {
        // Slow sways with a little jitter: contacts begin, persist, deepen and end.
        const btScalar t = btScalar(step) * 0.05f;
        // The home position shifts the phase, so objects sway out of step with each other.
        const btVector3 sway(std::sin(t + object.home.x()), 0.5f * std::sin(1.3f * t + object.home.z()),
                             std::cos(0.7f * t + object.home.x()));
        const btVector3 jitter(unit(random), unit(random), unit(random));
        // A wander of 0 cancels both terms and leaves floor and wall exactly at home. With 0.4 the
        // jitter is at most 0.02 m per axis.
        const btVector3 at = object.home + (sway + jitter * 0.05f) * object.wander;
        // The angles are yaw, pitch and roll in radians. Yaw reaches about 19.95 at step 399, a
        // little over three turns, with up to 0.1 of jitter.
        const btQuaternion turn =
            object.turns ? btQuaternion(unit(random) * 0.1f + t, t * 0.6f, t * 0.3f) : btQuaternion::getIdentity();
        poses.emplace_back(turn, at);
    }
    return poses;
}

}  // namespace

TEST(SoleChildCollisionTest, ContactsMatchBulletsCompoundAlgorithmsToTheBit) {
    ContactWorld ours(std::make_unique<engine::CollisionConfiguration>(), Plan());
    ContactWorld bullets(std::make_unique<btDefaultCollisionConfiguration>(), Plan());
    std::mt19937 random(20240611);
    const std::size_t head = 4;
    const std::size_t twoParts = Plan().size() - 1;
    int points = 0;
    int served = 0;
    for (int step = 0; step < 400; ++step) {
        const std::vector<btTransform> poses = Poses(random, step);
        for (std::size_t i = 0; i < poses.size(); ++i) {
            ours.Place(i, poses[i]);
            bullets.Place(i, poses[i]);
        }
        // Done after placing and before colliding, so this step already sees the change. Steps 150
        // to 249 run with an empty compound and a body of one child, both of which Serves accepts.
        if (step == 150) {  // the head loses its only part, then the two-part body one of its two
            ours.DropLastChild(head);
            bullets.DropLastChild(head);
            ours.DropLastChild(twoParts);
            bullets.DropLastChild(twoParts);
        }
        if (step == 250) {  // and they gain parts again
            ours.AddChild(head, Offset({0, 0, 0}), Head);
            bullets.AddChild(head, Offset({0, 0, 0}), Head);
            // The same pose as in the plan, so the body is back to its first shape.
            ours.AddChild(twoParts, Offset({0, 1.5f, 0}), Head);
            bullets.AddChild(twoParts, Offset({0, 1.5f, 0}), Head);
        }
        ours.Collide();
        bullets.Collide();
        ExpectSameContacts(ours, bullets, step, points);
        // HasFailure also catches the EXPECT checks. Contacts persist, so one mismatch could
        // repeat in every later step.
        if (HasFatalFailure() || HasFailure()) return;
        // A pair counts again in each step it lasts, so the total measures use over time, not
        // distinct pairs.
        served += ours.PairsServedBySoleChild();
    }
    // The run went through the new algorithm and made plenty of contacts to compare.
    EXPECT_GT(served, 1000);
    EXPECT_GT(points, 2000);
    // The control: Bullet's own configuration must not yield this algorithm, or the comparison
    // would prove nothing.
    EXPECT_EQ(bullets.PairsServedBySoleChild(), 0);
}

TEST(SoleChildCollisionTest, ServesOnlyPairsWhoseCompoundsHaveOneChildAtMost) {
    btBoxShape box({1, 1, 1});
    btSphereShape ball(0.5f);
    btCompoundShape one(false);
    one.addChildShape(btTransform::getIdentity(), &ball);
    btCompoundShape two(false);
    two.addChildShape(btTransform::getIdentity(), &ball);
    two.addChildShape(btTransform::getIdentity(), &box);
    btCompoundShape none(false);
    // Together the rows say that at least one side must be a compound and that no compound may
    // have more than one child; the order of the sides does not matter. The members are references
    // to the shapes above.
    const struct {
        const char* what;
        const btCollisionShape& a;
        const btCollisionShape& b;
        bool served;
    } cases[] = {
        {"compound of one and a shape", one, box, true},
        {"a shape and a compound of one", box, one, true},
        {"two compounds of one", one, one, true},
        {"an empty compound", none, one, true},
        {"a compound of two", two, box, false},
        {"compounds of one and of two", one, two, false},
        {"two shapes", box, ball, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::SoleChildCollisionAlgorithm::Serves(c.a, c.b), c.served);
    }
}
