#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// Contacts for a pair in which no compound has more than one child, as a rigidbody with one solid
// collider has. Bullet's compound algorithms get there through a layer of their own per compound
// (two for a pair of compounds), each refreshing the same contact points and boxing the same shapes
// again; this one goes straight to the algorithm for the two shapes underneath. It makes, feeds and
// drops that algorithm exactly when Bullet's layers would, with the same poses and the same child
// index on the points (ContactTracker finds the collider by it), so the contacts are Bullet's own
// to the bit.
//
// A compound that gains children must drop its pairs' algorithms (PhysicsWorld::RebuildCompound
// does), so that the pair comes back to CreateFunc; losing children is followed here.
class SoleChildCollisionAlgorithm final : public btCollisionAlgorithm {
public:
    // Makes this algorithm for the pairs it serves and hands every other pair to `fallback`.
    class CreateFunc final : public btCollisionAlgorithmCreateFunc {
    public:
        explicit CreateFunc(btCollisionAlgorithmCreateFunc& fallback) : m_fallback(fallback) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc& m_fallback;
    };

    // Whether the pair has a compound and no compound of more than one child.
    static bool Serves(const btCollisionShape& shape0, const btCollisionShape& shape1);

    SoleChildCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                const btCollisionObjectWrapper* body1);
    ~SoleChildCollisionAlgorithm() override;
    SoleChildCollisionAlgorithm(const SoleChildCollisionAlgorithm&) = delete;
    SoleChildCollisionAlgorithm& operator=(const SoleChildCollisionAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // Only discrete steps are dispatched; 1 is no impact within the step.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    class PlacedChild;

    void ProcessOneCompound(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* other,
                            int& revision, const btDispatcherInfo& info, btManifoldResult* result);
    void ProcessTwoCompounds(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                             const btDispatcherInfo& info, btManifoldResult* result);
    // Between two compounds Bullet keeps an algorithm per child of the first against the second,
    // and that one keeps the algorithm for the shapes.
    void CollideChild(const PlacedChild& child, const btCollisionObjectWrapper* other, bool boxesMeet,
                      const btDispatcherInfo& info, btManifoldResult* result);
    // Whether the compound's children changed since `revision`, which it brings up to date.
    static bool ChildrenChanged(const btCollisionObjectWrapper* compound, int& revision);
    void StartNested(const btCollisionObjectWrapper* firstChild, const btCollisionObjectWrapper* second);
    void RefreshContacts(btManifoldResult* result);
    void CreateShapesAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    void DropShapesAlgorithm();

    btPersistentManifold* m_sharedManifold;
    int m_revisions[2] = {0, 0};  // of the compounds' children when their algorithms were made
    bool m_nestedAlive = false;   // two compounds: the first's child algorithm is there
    btCollisionAlgorithm* m_shapes = nullptr;
    btManifoldArray m_manifolds;  // kept to spare an allocation per refresh
};

}  // namespace engine
