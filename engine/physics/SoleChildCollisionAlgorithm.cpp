/*
 * Collides a pair in which at least one side is a compound and neither has more than one child, by
 * running one Bullet algorithm on the two shapes underneath. CreateFunc picks this class or the
 * fallback. Each processCollision then follows changes of the children, refreshes the kept contact
 * points, tests the boxes, and either drops the inner algorithm or runs it with the child standing
 * in for its compound. m_shapes is null while there is no child or the boxes are apart, so its
 * users check it first. The shapes must go to that algorithm in the order it was made with.
 */
#include "engine/physics/SoleChildCollisionAlgorithm.h"

namespace engine {

namespace {

// An empty compound passes too; the pair is still served, and processing it ends early.
bool HasOneChildAtMost(const btCollisionShape& shape) {
    return !shape.isCompound() || static_cast<const btCompoundShape&>(shape).getNumChildShapes() <= 1;
}

// The cast is unchecked, so callers must already know that the shape is a compound.
const btCompoundShape& CompoundOf(const btCollisionObjectWrapper* wrap) {
    return *static_cast<const btCompoundShape*>(wrap->getCollisionShape());
}

bool HasChild(const btCollisionObjectWrapper* compound) { return CompoundOf(compound).getNumChildShapes() > 0; }

}  // namespace

// A compound's first child where the compound stands, wrapped as Bullet's compound algorithm hands
// a child on, with its box.
class SoleChildCollisionAlgorithm::PlacedChild {
public:
    // The wrapper refers to m_pose and m_preTransform instead of copying them, so they are its
    // members' neighbours and must be set before it. The box is taken once, which makes the object
    // a snapshot of the compound's pose for a single step.
    explicit PlacedChild(const btCollisionObjectWrapper* compound)
        : m_childPose(CompoundOf(compound).getChildTransform(0)),
          m_pose(compound->getWorldTransform() * m_childPose),
          m_preTransform(compound->m_preTransform ? m_childPose * *compound->m_preTransform : m_childPose),
          m_wrap(compound, CompoundOf(compound).getChildShape(0), compound->getCollisionObject(), m_pose,
                 m_preTransform, -1, 0) {
        m_wrap.getCollisionShape()->getAabb(m_pose, m_min, m_max);
    }
    // A copy's wrapper would still refer to the transforms of the object it was copied from.
    PlacedChild(const PlacedChild&) = delete;
    PlacedChild& operator=(const PlacedChild&) = delete;

    const btCollisionObjectWrapper* wrap() const { return &m_wrap; }
    bool BoxMeets(const PlacedChild& other) const {
        return TestAabbAgainstAabb2(m_min, m_max, other.m_min, other.m_max);
    }
    // Against the whole of another object, as the compound algorithm tests a child.
    bool BoxMeets(const btCollisionObjectWrapper* other) const {
        btVector3 min;
        btVector3 max;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), min, max);
        return TestAabbAgainstAabb2(m_min, m_max, min, max);
    }

private:
    // Members are initialised in this order, not in that of the initialiser list: each of the
    // first four needs those above it.
    btTransform m_childPose;
    btTransform m_pose;
    btTransform m_preTransform;
    btCollisionObjectWrapper m_wrap;
    btVector3 m_min;
    btVector3 m_max;
};

namespace {

// Puts the child in its compound's place in the result while contacts are made, and tags the points
// with its index.
class StandIn {
public:
    StandIn(btManifoldResult& result, const btCollisionObjectWrapper* child) : m_result(result) {
        // Child and compound share one collision object, so comparing it finds the side to
        // replace, whichever way round the result holds the pair.
        m_onBody0 = result.getBody0Internal() == child->getCollisionObject();
        if (m_onBody0) {
            m_replaced = result.getBody0Wrap();
            result.setBody0Wrap(child);
            // Part -1 and index 0 name the sole child, the same values its wrapper carries.
            result.setShapeIdentifiersA(-1, 0);
        } else {
            m_replaced = result.getBody1Wrap();
            result.setBody1Wrap(child);
            result.setShapeIdentifiersB(-1, 0);
        }
    }
    ~StandIn() {
        if (m_onBody0) m_result.setBody0Wrap(m_replaced);
        else m_result.setBody1Wrap(m_replaced);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    btManifoldResult& m_result;
    const btCollisionObjectWrapper* m_replaced = nullptr;
    bool m_onBody0 = false;
};

}  // namespace

btCollisionAlgorithm* SoleChildCollisionAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!Serves(*body0->getCollisionShape(), *body1->getCollisionShape()))
        return m_fallback.CreateCollisionAlgorithm(info, body0, body1);
    // The dispatcher supplies raw memory, hence the placement new.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SoleChildCollisionAlgorithm));
    return new (memory) SoleChildCollisionAlgorithm(info, body0, body1);
}

bool SoleChildCollisionAlgorithm::Serves(const btCollisionShape& shape0, const btCollisionShape& shape1) {
    // A box against a box fails for want of a compound, a one-child compound against a box passes,
    // and a one-child compound against a two-child one fails.
    return (shape0.isCompound() || shape1.isCompound()) && HasOneChildAtMost(shape0) && HasOneChildAtMost(shape1);
}

// Bullet makes the children's algorithms up front and drops those that are apart at the first step.
SoleChildCollisionAlgorithm::SoleChildCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                         const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1)
    : btCollisionAlgorithm(info), m_sharedManifold(info.m_manifold) {
    const bool compound0 = body0->getCollisionShape()->isCompound();
    const bool compound1 = body1->getCollisionShape()->isCompound();
    // Recording the revisions here keeps the first step from taking the children for changed and
    // making the algorithm again.
    if (compound0) m_revisions[0] = CompoundOf(body0).getUpdateRevision();
    if (compound1) m_revisions[1] = CompoundOf(body1).getUpdateRevision();
    if (compound0 && compound1) {
        // PlacedChild is a temporary that lives until the call returns, so its wrapper must not be
        // kept.
        if (HasChild(body0)) StartNested(PlacedChild(body0).wrap(), body1);
    } else if (compound0) {
        if (HasChild(body0)) CreateShapesAlgorithm(PlacedChild(body0).wrap(), body1);
    } else if (HasChild(body1)) {
        CreateShapesAlgorithm(PlacedChild(body1).wrap(), body0);
    }
}

SoleChildCollisionAlgorithm::~SoleChildCollisionAlgorithm() { DropShapesAlgorithm(); }

void SoleChildCollisionAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                   btManifoldResult* result) {
    const bool compound0 = body0->getCollisionShape()->isCompound();
    const bool compound1 = body1->getCollisionShape()->isCompound();
    // The compound always goes first with the revision slot of its own side: a box against a
    // compound is handled as (body1, body0, m_revisions[1]).
    if (compound0 && compound1) ProcessTwoCompounds(body0, body1, info, result);
    else if (compound0) ProcessOneCompound(body0, body1, m_revisions[0], info, result);
    else ProcessOneCompound(body1, body0, m_revisions[1], info, result);
}

void SoleChildCollisionAlgorithm::ProcessOneCompound(const btCollisionObjectWrapper* compound,
                                                     const btCollisionObjectWrapper* other, int& revision,
                                                     const btDispatcherInfo& info, btManifoldResult* result) {
    // This comes before the refresh because the old algorithm belongs to the children as they
    // were.
    if (ChildrenChanged(compound, revision)) {
        DropShapesAlgorithm();
        if (HasChild(compound)) CreateShapesAlgorithm(PlacedChild(compound).wrap(), other);
    }
    if (!HasChild(compound)) return;
    RefreshContacts(result);
    const PlacedChild child(compound);
    CollideChild(child, other, child.BoxMeets(other), info, result);
}

// As Bullet nests it: the first compound's child against the second compound, then, inside, the
// second's child against the first's child, in that order.
void SoleChildCollisionAlgorithm::ProcessTwoCompounds(const btCollisionObjectWrapper* first,
                                                      const btCollisionObjectWrapper* second,
                                                      const btDispatcherInfo& info, btManifoldResult* result) {
    if (ChildrenChanged(first, m_revisions[0])) {
        DropShapesAlgorithm();
        // Clearing the flag matters when the first compound is now empty, since StartNested is
        // then not called to set it.
        m_nestedAlive = false;
        if (HasChild(first)) StartNested(PlacedChild(first).wrap(), second);
    }
    if (!HasChild(first)) return;
    RefreshContacts(result);
    const PlacedChild firstChild(first);
    if (!firstChild.BoxMeets(second)) {
        DropShapesAlgorithm();
        // Both levels go at once. The second compound's revision may fall behind while the pair is
        // apart, which does no harm because StartNested reads it afresh.
        m_nestedAlive = false;
        return;
    }
    // m_nestedAlive is kept apart from m_shapes because the nested level can be alive with no
    // shapes' algorithm, when the second compound is empty or the two children's boxes are apart.
    if (!m_nestedAlive) StartNested(firstChild.wrap(), second);
    // This must outlive the CollideChild call below, so that both sides of the result are children
    // while contacts are made.
    const StandIn firstStandIn(*result, firstChild.wrap());
    // If StartNested has just run, the revision is already current and nothing is made twice.
    if (ChildrenChanged(second, m_revisions[1])) {
        DropShapesAlgorithm();
        if (HasChild(second)) CreateShapesAlgorithm(PlacedChild(second).wrap(), firstChild.wrap());
    }
    if (!HasChild(second)) return;
    const PlacedChild secondChild(second);
    // The second's child is passed first, matching the order in CreateShapesAlgorithm above, and
    // the boxes compared are the two children's.
    CollideChild(secondChild, firstChild.wrap(), secondChild.BoxMeets(firstChild), info, result);
}

// The shapes' algorithm is dropped as soon as the boxes part, and made again when they meet.
void SoleChildCollisionAlgorithm::CollideChild(const PlacedChild& child, const btCollisionObjectWrapper* other,
                                               bool boxesMeet, const btDispatcherInfo& info, btManifoldResult* result) {
    if (!boxesMeet) {
        DropShapesAlgorithm();
        return;
    }
    // Null here means that the boxes were apart at an earlier step and have met again.
    if (!m_shapes) CreateShapesAlgorithm(child.wrap(), other);
    const StandIn standIn(*result, child.wrap());
    m_shapes->processCollision(child.wrap(), other, info, result);
}

// Answers true once per change, because it stores the new revision; a second call in the same step
// would miss it.
bool SoleChildCollisionAlgorithm::ChildrenChanged(const btCollisionObjectWrapper* compound, int& revision) {
    const int now = CompoundOf(compound).getUpdateRevision();
    if (now == revision) return false;
    revision = now;
    return true;
}

// Expects m_shapes to be null: callers drop the old algorithm before they clear m_nestedAlive.
void SoleChildCollisionAlgorithm::StartNested(const btCollisionObjectWrapper* firstChild,
                                              const btCollisionObjectWrapper* second) {
    m_nestedAlive = true;
    m_revisions[1] = CompoundOf(second).getUpdateRevision();
    if (HasChild(second)) CreateShapesAlgorithm(PlacedChild(second).wrap(), firstChild);
}

// Bullet's compound algorithms bring the kept points up to the bodies' poses before new ones come.
void SoleChildCollisionAlgorithm::RefreshContacts(btManifoldResult* result) {
    if (!m_shapes) return;
    // The inner algorithm appends to the array, so last step's manifolds must go first; resizing
    // to zero keeps the storage.
    m_manifolds.resize(0);
    m_shapes->getAllContactManifolds(m_manifolds);
    for (int i = 0; i < m_manifolds.size(); ++i) {
        if (m_manifolds[i]->getNumContacts() == 0) continue;
        // The result refreshes whichever manifold it holds, so each is set in turn and then taken
        // out again.
        result->setPersistentManifold(m_manifolds[i]);
        result->refreshContactPoints();
        result->setPersistentManifold(nullptr);
    }
}

void SoleChildCollisionAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_shapes) m_shapes->getAllContactManifolds(manifolds);
}

// Overwrites m_shapes without freeing it, so it must be null on entry. The pair's shared manifold
// is handed on to the new algorithm.
void SoleChildCollisionAlgorithm::CreateShapesAlgorithm(const btCollisionObjectWrapper* a,
                                                        const btCollisionObjectWrapper* b) {
    m_shapes = m_dispatcher->findAlgorithm(a, b, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
}

void SoleChildCollisionAlgorithm::DropShapesAlgorithm() {
    if (!m_shapes) return;
    // The memory is the dispatcher's, so the destructor is run by hand before the block is given
    // back.
    m_shapes->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(m_shapes);
    m_shapes = nullptr;
}

}  // namespace engine
