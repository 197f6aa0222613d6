/*
 * Ties two rigidbodies together with a Bullet cone-twist constraint and keeps it in step with
 * them. Attach registers the joint with both bodies, so that DropLinksOf, PauseLinksOf and
 * UpdateLinksOf reach it from either one. UpdateLink builds the constraint and adds it to the
 * world, PauseLink takes it out but keeps it, DropLink destroys it, and Detach also undoes the
 * registration. The states nest: m_inWorld implies m_constraint, which implies m_attached.
 */
#include "engine/physics/CharacterJoint.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

using bullet::ToBt;

namespace {

constexpr btScalar kLimitSoftness = 0.9f;
constexpr btScalar kLimitBias = 0.6f;
constexpr btScalar kAnchorErrorReduction = 0.8f;
// Measured over many hard falls, more than this holds the limbs no closer to their anchors; and
// every iteration is paid by each step of every limp body.
constexpr int kSolverIterations = 18;

// Both ends are allowed; NaN and infinities are not.
bool UsableLimit(float degrees) { return std::isfinite(degrees) && degrees >= 0.0f && degrees <= 180.0f; }

// The bound is on the squared length, so an axis shorter than about 1e-6 is refused before
// normalizing could blow it up.
bool UsableAxis(const Vector3& axis) {
    return std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z) && axis.sqrMagnitude() > 1e-12f;
}

// Throws before the setter's assignment runs, so a refused value leaves the old limit and the link
// as they were.
float CheckedLimit(float degrees, const char* what) {
    if (!UsableLimit(degrees))
        throw std::invalid_argument(std::string(what) + " must be between 0 and 180 degrees, got " +
                                    std::to_string(degrees));
    return degrees;
}

// Scale is left out because a btTransform for a rigid body holds only rotation and origin.
btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// Clears out references whose joint is gone at the same time.
void Forget(std::vector<Ref<CharacterJoint>>& joints, const CharacterJoint* joint) {
    std::erase_if(joints, [joint](const Ref<CharacterJoint>& ref) { return !ref || ref == joint; });
}

// An existing contact cache between the two would go on pushing them apart.
void DropContacts(btDiscreteDynamicsWorld& world, btRigidBody& a, btRigidBody& b) {
    btBroadphaseProxy* proxyA = a.getBroadphaseHandle();
    btBroadphaseProxy* proxyB = b.getBroadphaseHandle();
    if (!proxyA || !proxyB) return;
    btOverlappingPairCache& pairs = *world.getBroadphase()->getOverlappingPairCache();
    // Cleaning frees the pair's contact algorithm together with its manifolds; the pair itself
    // stays in the cache.
    if (btBroadphasePair* pair = pairs.findPair(proxyA, proxyB))
        pairs.cleanOverlappingPair(*pair, world.getDispatcher());
}

}  // namespace

// Defined here because the unique_ptr member needs the full type of btConeTwistConstraint, which
// the header only declares.
CharacterJoint::CharacterJoint() = default;

// Destroyed without hooks (the whole world going): the link must still leave Bullet first.
CharacterJoint::~CharacterJoint() { Detach(); }

// Relink would not do here: the joint is still registered with the old body, so it has to detach
// and attach afresh. Detach works from m_connected, which still names the old body after
// m_ConnectedBody has changed. On a joint that is not live the value is only stored, for OnEnable
// to use.
void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody.Reset(body);
    if (!m_live) return;
    Detach();
    Attach(started());
}

void CharacterJoint::SetAnchor(const Vector3& anchor) {
    m_Anchor = anchor;
    Relink();
}

void CharacterJoint::SetAxis(const Vector3& axis) {
    if (!UsableAxis(axis)) throw std::invalid_argument("joint axis must be a finite direction of non-zero length");
    m_Axis = axis;
    Relink();
}

void CharacterJoint::SetSwingLimit(float degrees) {
    m_SwingLimit = CheckedLimit(degrees, "joint swing limit");
    Relink();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    m_TwistLimit = CheckedLimit(degrees, "joint twist limit");
    Relink();
}

// Values arriving this way bypass the setters' checks, which is why Attach tests the axis and the
// limits again.
void CharacterJoint::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_ConnectedBody", m_ConnectedBody);
    f("m_Anchor", m_Anchor);
    f("m_Axis", m_Axis);
    f("m_SwingLimit", m_SwingLimit);
    f("m_TwistLimit", m_TwistLimit);
}

// Code that adds a joint sets it up after adding it: a missing part is told from the first frame on.
void CharacterJoint::OnEnable() {
    m_live = true;
    Attach(started());
}

// A second try for a joint that could not attach in OnEnable, this time with the reason logged.
void CharacterJoint::Start() {
    if (!m_attached) Attach(true);
}

void CharacterJoint::OnDisable() {
    // Cleared first, so that a later SetConnectedBody only stores the body and does not attach a
    // disabled joint.
    m_live = false;
    Detach();
}

// Registration is left alone, so m_joints does not change while it is walked and UpdateLinksOf can
// build the links again later.
void CharacterJoint::DropLinksOf(Rigidbody& body) {
    for (const Ref<CharacterJoint>& ref : body.m_joints)
        if (CharacterJoint* joint = ref.Get()) joint->DropLink();
}

// The constraint object survives the pause, and with it the frames measured when it was made;
// dropping it would take the present pose as the new rest pose.
void CharacterJoint::PauseLinksOf(Rigidbody& body) {
    for (const Ref<CharacterJoint>& ref : body.m_joints)
        if (CharacterJoint* joint = ref.Get()) joint->PauseLink();
}

void CharacterJoint::UpdateLinksOf(Rigidbody& body) {
    for (const Ref<CharacterJoint>& ref : body.m_joints)
        if (CharacterJoint* joint = ref.Get()) joint->UpdateLink();
}

btRigidBody* CharacterJoint::BodyInWorld(const Rigidbody& body) {
    return body.m_binding ? body.m_binding->body.get() : nullptr;
}

void CharacterJoint::Attach(bool reportProblems) {
    if (m_attached) return;
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* other = m_ConnectedBody.Get();
    std::string problem;
    if (!own) {
        problem = "has no Rigidbody on its object";
    } else if (!other) {
        problem = "has no connected body (m_ConnectedBody)";
    } else if (other == own) {
        problem = "is connected to its own Rigidbody";
    } else if (!UsableAxis(m_Axis)) {
        problem = "has no usable axis (m_Axis)";
    } else if (!UsableLimit(m_SwingLimit) || !UsableLimit(m_TwistLimit)) {
        problem = "has a limit outside 0 to 180 degrees (m_SwingLimit " + std::to_string(m_SwingLimit) +
                  ", m_TwistLimit " + std::to_string(m_TwistLimit) + ")";
    }
    if (!problem.empty()) {
        if (reportProblems) Log::Error("CharacterJoint on '" + name() + "' " + problem + "; it links nothing");
        return;
    }
    // The registered bodies are remembered apart from m_ConnectedBody, so Detach unregisters from
    // the same two even if that field has changed since.
    m_body.Reset(own);
    m_connected.Reset(other);
    own->m_joints.emplace_back(this);
    other->m_joints.emplace_back(this);
    m_attached = true;
    UpdateLink();
}

void CharacterJoint::Detach() {
    if (!m_attached) return;
    // Must come before the references are reset, because DropLink wakes the bodies through them.
    DropLink();
    if (Rigidbody* own = m_body.Get()) Forget(own->m_joints, this);
    if (Rigidbody* other = m_connected.Get()) Forget(other->m_joints, this);
    m_body.Reset();
    m_connected.Reset();
    m_attached = false;
}

void CharacterJoint::UpdateLink() {
    if (!m_attached) return;
    Rigidbody* own = m_body.Get();
    Rigidbody* other = m_connected.Get();
    btRigidBody* a = own ? BodyInWorld(*own) : nullptr;
    btRigidBody* b = other ? BodyInWorld(*other) : nullptr;
    // With a body out of the world or both kinematic, the constraint goes, but the joint stays
    // registered and a later update can make it again.
    if (!a || !b || (own->isKinematic() && other->isKinematic())) {
        DropLink();
        return;
    }
    if (!m_constraint) {
        // Both bodies go by their objects' poses: that is where the next step finds them.
        const Transform& ownPlace = own->transform();
        const Transform& otherPlace = other->transform();
        // The constraint twists about the x axis of its frame, so the frame is turned to bring x
        // onto the joint axis; the default axis (1, 0, 0) needs no turn. The anchor is scaled by
        // hand because the body's transform has no scale: (0, 1, 0) on an object scaled by 2
        // becomes (0, 2, 0).
        const btTransform onOwn(shortestArcQuat(btVector3(1, 0, 0), ToBt(m_Axis.normalized())),
                                ToBt(Vector3::Scale(m_Anchor, ownPlace.lossyScale())));
        // The same frame seen from the other body, so both coincide now and the present pose
        // counts as zero swing and twist. With unrotated bodies at x = 5 and x = 2 and a zero
        // anchor, its origin lies at x = 3.
        const btTransform onOther = PoseOf(otherPlace).inverse() * PoseOf(ownPlace) * onOwn;
        m_connectedAnchor = otherPlace.InverseTransformPoint(ownPlace.TransformPoint(m_Anchor));
        m_constraint = std::make_unique<btConeTwistConstraint>(*a, *b, onOwn, onOther);
        const btScalar swing = m_SwingLimit * Mathf::Deg2Rad;
        // Equal swing limits make the cone round; Bullet takes radians, so 45 degrees goes in as
        // about 0.785.
        m_constraint->setLimit(swing, swing, m_TwistLimit * Mathf::Deg2Rad, kLimitSoftness, kLimitBias);
        // Limbs are light and get thrown hard when a body goes limp: the anchor is pulled shut fast
        // and solved more often than a contact, so the parts never visibly come apart.
        m_constraint->setParam(BT_CONSTRAINT_ERP, kAnchorErrorReduction, 0);
        m_constraint->setOverrideNumSolverIterations(kSolverIterations);
    }
    if (m_inWorld) return;
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    // The second argument switches off collisions between the two linked bodies.
    world.addConstraint(m_constraint.get(), true);
    m_inWorld = true;
    DropContacts(world, *a, *b);
    // A sleeping body would not respond to the new constraint.
    a->activate(true);
    b->activate(true);
}

void CharacterJoint::PauseLink() {
    if (!m_inWorld) return;
    PhysicsWorld::Get().bullet().removeConstraint(m_constraint.get());
    m_inWorld = false;
}

void CharacterJoint::DropLink() {
    if (!m_constraint) return;
    // Bullet keeps a raw pointer to the constraint, so it has to leave the world before it is
    // freed.
    PauseLink();
    m_constraint.reset();
    // Whatever still hangs on the other side must not sleep in mid-air.
    for (const Ref<Rigidbody>& ref : {m_body, m_connected})
        if (btRigidBody* body = ref ? BodyInWorld(*ref) : nullptr) body->activate(true);
}

// Rebuilding also moves the rest pose: a limb swung 30 degrees out gets its new cone centred
// there. A joint that is not attached needs nothing, since the next Attach reads the fields.
void CharacterJoint::Relink() {
    if (!m_attached) return;
    DropLink();
    UpdateLink();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CharacterJoint, "CharacterJoint");
