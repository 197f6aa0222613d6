#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class btConeTwistConstraint;
class btRigidBody;

namespace engine {

class Rigidbody;

// Holds the rigidbody on its own object to another one at an anchor, as a ball joint whose swing
// stays inside a cone around the twist axis and whose twist stays within a limit (a shoulder, a
// hip, a neck). The two bodies keep the placement they had when the link was made and never collide
// with each other.
//
// The link exists in the simulation only while both bodies are in the world and at least one of
// them is simulated: two kinematic bodies need no link, so parts driven by animation cost nothing.
class CharacterJoint : public Behaviour {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In the object's local space (its scale applies).
    const Vector3& anchor() const { return m_Anchor; }
    void SetAnchor(const Vector3& anchor);
    // Direction in the object's local axes; the joint twists about it and swings away from it.
    const Vector3& axis() const { return m_Axis; }
    void SetAxis(const Vector3& axis);
    // Degrees, 0 to 180: how far the axis may swing away from where it started.
    float swingLimit() const { return m_SwingLimit; }
    void SetSwingLimit(float degrees);
    // Degrees, 0 to 180: how far the object may turn about the axis, either way.
    float twistLimit() const { return m_TwistLimit; }
    void SetTwistLimit(float degrees);

    // Whether the link is in the simulation now.
    bool isLinked() const { return m_inWorld; }
    // Where the anchor sat on the connected body when the link was made, in that body's local space.
    const Vector3& connectedAnchor() const { return m_connectedAnchor; }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The world calls these about every body that joints hold on to. Before the body leaves the
    // world: its links go. Before its Bullet body is taken out or reshaped: they step out of the
    // simulation. Once it is in (again): links are made, put back or dropped as the bodies now are.
    static void DropLinksOf(Rigidbody& body);
    static void PauseLinksOf(Rigidbody& body);
    static void UpdateLinksOf(Rigidbody& body);

private:
    // Registration with both bodies, so that either one's changes reach the joint; a joint that
    // cannot link says why when `reportProblems`.
    void Attach(bool reportProblems);
    void Detach();
    // Makes the link (or puts it back) if both bodies are in the world and one of them is simulated.
    void UpdateLink();
    void PauseLink();
    void DropLink();
    // Settings changed on a live joint: the link is made again from where the bodies are now.
    void Relink();
    // The body's Bullet side while it is in the world, else null.
    static btRigidBody* BodyInWorld(const Rigidbody& body);

    Ref<Rigidbody> m_ConnectedBody;
    Vector3 m_Anchor{0, 0, 0};
    Vector3 m_Axis{1, 0, 0};
    float m_SwingLimit = 45.0f;
    float m_TwistLimit = 20.0f;

    bool m_live = false;      // enabled on an active object
    bool m_attached = false;  // registered with both bodies
    Ref<Rigidbody> m_body;    // the bodies the joint is registered with
    Ref<Rigidbody> m_connected;
    Vector3 m_connectedAnchor{0, 0, 0};
    // Kept while the link lasts, also while it is out of the simulation for a moment.
    std::unique_ptr<btConeTwistConstraint> m_constraint;
    bool m_inWorld = false;
};

}  // namespace engine
