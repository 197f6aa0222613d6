/*
 * Checks CharacterJoint from its settings down to the constraint that Bullet holds. Several tests
 * call Build, which hangs a limb from a torso, then change the bodies or the joint and step the
 * physics. They compare isLinked, the number of constraints in the world and the gap between the
 * anchor's two positions. That number covers the whole world, so cases that build their own scene
 * reset the engine first. The last test makes random changes and checks the links against a rule
 * worked out from the components.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"

using engine::CharacterJoint;
using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;

namespace {

int ConstraintsInWorld() { return engine::PhysicsWorld::Get().bullet().getNumConstraints(); }

// How far apart the anchor is on the two bodies.
float AnchorGap(const CharacterJoint& joint) {
    // Each local anchor goes to world space through its own body's transform, so the gap grows
    // when the solver lets the parts drift. The joint must have a connected body here.
    const Vector3 onOwn = joint.transform().TransformPoint(joint.anchor());
    const Vector3 onConnected = joint.connectedBody()->transform().TransformPoint(joint.connectedAnchor());
    return Vector3::Distance(onOwn, onConnected);
}

}  // namespace

// A box "torso" with a ball "limb" hanging 0.5 m under it from a joint at the limb's top.
class JointTest : public PhysicsTest {
protected:
    // The torso is 0.7 m high, so its lower face is 0.35 m under its centre. The limb starts 0.85
    // m under that centre, and an anchor 0.5 m above the limb's centre lands on the same face:
    // -0.85 + 0.5 = -0.35.
    void Build(bool torsoKinematic, bool limbKinematic, const Vector3& torsoAt = {0, 3, 0}) {
        torso = Box("Torso", torsoAt, {0.6f, 0.7f, 0.35f})->gameObject().AddComponent<Rigidbody>();
        torso->SetMass(3.0f);
        torso->SetIsKinematic(torsoKinematic);
        limb = Sphere("Limb", torsoAt + Vector3{0, -0.85f, 0}, 0.15f)->gameObject().AddComponent<Rigidbody>();
        limb->SetIsKinematic(limbKinematic);
        joint = limb->gameObject().AddComponent<CharacterJoint>();
        joint->SetAnchor({0, 0.5f, 0});  // at the torso's lower face
        joint->SetAxis({0, -1, 0});
        joint->SetSwingLimit(60.0f);
        joint->SetTwistLimit(20.0f);
        // Connecting comes last, when the anchor, axis and limits are set. If either body is
        // simulated the link exists at once, without a step.
        joint->SetConnectedBody(torso);
    }

    // The largest anchor gap seen over `steps` physics steps, and how far the limb went.
    struct Run {
        float worstGap = 0.0f;
        float limbReach = 0.0f;
    };
    // Both maxima are sampled after each step, so a gap that opens and closes again still counts,
    // and limbReach is the farthest distance from where the limb was at the call, not the final
    // one.
    Run RunFor(int steps) {
        Run run;
        const Vector3 limbStart = limb->transform().position();
        for (int i = 0; i < steps; ++i) {
            StepPhysics(1);
            run.worstGap = std::max(run.worstGap, AnchorGap(*joint));
            run.limbReach = std::max(run.limbReach, Vector3::Distance(limb->transform().position(), limbStart));
        }
        return run;
    }

public:
    // Open to the cases' lambdas.
    Rigidbody* torso = nullptr;
    // Plain pointers set by Build. Destroying the object or resetting the engine leaves them stale
    // until the next Build.
    Rigidbody* limb = nullptr;
    CharacterJoint* joint = nullptr;
};

// VelocityChange adds speed whatever the mass, so a kick means the same for the 3 kg torso and the
// 1 kg limb.
TEST_F(JointTest, LinkedBodiesStayTogetherUnderGravityAndKicks) {
    struct Case {
        const char* name;
        bool torsoKinematic;
        std::function<void(JointTest&)> kick;
    };
    const Case cases[] = {
        {"limb hanging from a held torso, kicked sideways", true,
         [](JointTest& t) {
             t.limb->AddForce({4, 0, 0}, ForceMode::VelocityChange);
         }},
        {"both falling, the limb kicked up and away", false,
         [](JointTest& t) {
             t.limb->AddForce({3, 6, -2}, ForceMode::VelocityChange);
         }},
        {"both falling, the torso spun and thrown", false,
         [](JointTest& t) {
             t.torso->AddForce({-5, 4, 0}, ForceMode::VelocityChange);
             t.torso->AddTorque({0, 0, 15}, ForceMode::VelocityChange);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetEngine();
        // The ground's top is at y = 0, its centre at -0.5 plus half its height. The limb starts
        // at y = 2.15, so the falling pairs have time to land within the run.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        Build(c.torsoKinematic, false);
        ASSERT_TRUE(joint->isLinked());
        EXPECT_NEAR(AnchorGap(*joint), 0.0f, 1e-5f);
        c.kick(*this);

        const Run run = RunFor(100);
        EXPECT_LT(run.worstGap, 0.05f) << "two seconds of falling, swinging and landing";
        EXPECT_GT(run.limbReach, 0.3f) << "the limb did move";
    }
}

TEST_F(JointTest, SwingAndTwistStayWithinTheirLimits) {
    struct Case {
        const char* name;
        float swingLimit;
        float twistLimit;
        Vector3 kick;  // given to the limb, metres per second
        Vector3 spin;  // and radians per second
        bool twist;    // measure the turn about the axis, else the swing away from it
        float bound;   // degrees the measured angle must stay under (or pass, for a wide limit)
        bool mustStayUnder;
    };
    const Case cases[] = {
        {"narrow swing", 20.0f, 20.0f, {4, 0, 0}, {0, 0, 0}, false, 28.0f, true},
        {"wide swing", 150.0f, 20.0f, {4, 0, 0}, {0, 0, 0}, false, 40.0f, false},
        {"narrow twist", 60.0f, 15.0f, {0, 0, 0}, {0, 12, 0}, true, 23.0f, true},
        {"wide twist", 60.0f, 170.0f, {0, 0, 0}, {0, 12, 0}, true, 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetEngine();
        // The torso is held, so the limb's turn in the world is also its turn relative to the
        // torso. With gravity off as well, the kick or spin alone sets the limb moving.
        Build(true, false);
        limb->SetUseGravity(false);
        // Raises the body's own speed cap so that it does not cut the 12 rad/s spin before the
        // joint's limit does.
        limb->SetMaxAngularVelocity(100.0f);
        // The joint is already linked, so the new limits must reach the live constraint.
        joint->SetSwingLimit(c.swingLimit);
        joint->SetTwistLimit(c.twistLimit);
        const engine::Quaternion start = limb->transform().rotation();
        limb->AddForce(c.kick, ForceMode::VelocityChange);
        limb->AddTorque(c.spin, ForceMode::VelocityChange);

        float worst = 0.0f;
        for (int i = 0; i < 50; ++i) {
            StepPhysics(1);
            // Undoing the start rotation leaves the turn since the start, in world axes. Applied
            // to the joint's axis (0, -1, 0), it shows where that axis points now.
            const engine::Quaternion turn = limb->transform().rotation() * engine::Quaternion::Inverse(start);
            const Vector3 axis = turn * Vector3{0, -1, 0};
            float angle = Vector3::Angle(Vector3{0, -1, 0}, axis);
            if (c.twist) {
                // The turn of the limb's side about the (barely swung) axis.
                const Vector3 side = turn * Vector3{1, 0, 0};
                // Projecting the side onto the plane across the axis takes out the swing and
                // leaves the twist. At 12 rad/s the limb turns 0.24 rad, about 14 degrees, in a
                // 0.02 s step.
                angle = Vector3::Angle(Vector3{1, 0, 0}, Vector3::ProjectOnPlane(side, axis));
            }
            worst = std::max(worst, angle);
        }
        // The narrow cases leave 8 degrees for overshoot: limit 20 with bound 28, limit 15 with
        // bound 23. Passing half the bound, 14 or 11.5 degrees, rules out a limb that hardly
        // moved. The wide cases must get past 40 degrees, which shows that the limit really
        // follows its setting.
        if (c.mustStayUnder) {
            EXPECT_LT(worst, c.bound);
            EXPECT_GT(worst, c.bound * 0.5f) << "the spin did reach the limit";
        } else {
            EXPECT_GT(worst, c.bound);
        }
        EXPECT_LT(AnchorGap(*joint), 0.05f);
    }
}

TEST_F(JointTest, TheLinkIsInTheWorldOnlyWhileOneOfTheBodiesIsSimulated) {
    // Both bodies are kinematic from the start, so Build leaves a configured joint that is not in
    // the world.
    Build(true, true);
    EXPECT_FALSE(joint->isLinked());
    EXPECT_EQ(ConstraintsInWorld(), 0) << "two kinematic parts cost nothing";
    StepPhysics(5);
    EXPECT_EQ(ConstraintsInWorld(), 0);

    struct Step {
        bool torsoKinematic;
        bool limbKinematic;
        int constraints;
    };
    // The list switches one body, then both at once, {true, true} to {false, false}, and includes
    // changes that keep one body simulated, where the count must stay at 1.
    const Step steps[] = {{false, true, 1}, {true, true, 0}, {true, false, 1}, {false, false, 1},
                          {true, false, 1}, {true, true, 0}, {false, false, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE("torso kinematic " + std::to_string(s.torsoKinematic) + ", limb kinematic " +
                     std::to_string(s.limbKinematic));
        // The count must be right before a step runs, so the setters have to act at once. Checking
        // again after three steps shows that stepping neither drops the link nor brings it back.
        torso->SetIsKinematic(s.torsoKinematic);
        limb->SetIsKinematic(s.limbKinematic);
        EXPECT_EQ(ConstraintsInWorld(), s.constraints);
        EXPECT_EQ(joint->isLinked(), s.constraints == 1);
        StepPhysics(3);
        EXPECT_EQ(ConstraintsInWorld(), s.constraints);
    }
}

TEST_F(JointTest, RemovingEitherBodyOrTheJointTakesTheLinkOut) {
    struct Case {
        const char* name;
        std::function<void(JointTest&)> remove;
        std::function<void(JointTest&)> restore;  // empty when what was removed is gone for good
        // False where the case destroys the limb's body, so there is no limb left to look at.
        bool limbStays;
    };
    const Case cases[] = {
        {"limb object destroyed now", [](JointTest& t) { engine::DestroyImmediate(&t.limb->gameObject()); }, {}, false},
        {"limb object destroyed at the frame's end",
         [](JointTest& t) { engine::Destroy(&t.limb->gameObject()); },
         {},
         false},
        {"torso object destroyed now",
         [](JointTest& t) { engine::DestroyImmediate(&t.torso->gameObject()); },
         {},
         true},
        {"torso object destroyed at the frame's end",
         [](JointTest& t) { engine::Destroy(&t.torso->gameObject()); },
         {},
         true},
        {"joint destroyed now", [](JointTest& t) { engine::DestroyImmediate(t.joint); }, {}, true},
        {"joint destroyed at the frame's end", [](JointTest& t) { engine::Destroy(t.joint); }, {}, true},
        {"limb body destroyed now", [](JointTest& t) { engine::DestroyImmediate(t.limb); }, {}, false},
        {"torso body destroyed at the frame's end", [](JointTest& t) { engine::Destroy(t.torso); }, {}, true},
        {"joint disabled", [](JointTest& t) { t.joint->SetEnabled(false); },
         [](JointTest& t) { t.joint->SetEnabled(true); }, true},
        {"torso body disabled", [](JointTest& t) { t.torso->SetEnabled(false); },
         [](JointTest& t) { t.torso->SetEnabled(true); }, true},
        {"limb object deactivated", [](JointTest& t) { t.limb->gameObject().SetActive(false); },
         [](JointTest& t) { t.limb->gameObject().SetActive(true); }, true},
        {"torso object deactivated", [](JointTest& t) { t.torso->gameObject().SetActive(false); },
         [](JointTest& t) { t.torso->gameObject().SetActive(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetEngine();
        Build(false, false);
        StepPhysics(5);
        ASSERT_EQ(ConstraintsInWorld(), 1);
        // Reads false once the body is destroyed, while the plain limb pointer keeps its old
        // address.
        engine::Ref<Rigidbody> limbAlive(limb);

        c.remove(*this);
        Step();  // the frame's end takes deferred destroys
        EXPECT_EQ(ConstraintsInWorld(), 0);
        // Further steps must not link the joint to a partner that has gone.
        StepPhysics(10);
        EXPECT_EQ(ConstraintsInWorld(), 0);
        // The order matters: limb is followed only after limbAlive has shown that it exists. A
        // deactivated limb is alive but not simulated, so it skips the sleep check.
        if (c.limbStays && limbAlive && limb->isActiveAndEnabled()) {
            EXPECT_FALSE(limb->IsSleeping()) << "the limb left hanging falls";
        }
        if (!c.restore) continue;
        // The parts may have moved apart while the link was out. A gap near zero straight after
        // the restore shows that the connected anchor was taken anew from the current poses; the
        // old one could pull the parts together with a jerk.
        c.restore(*this);
        EXPECT_EQ(ConstraintsInWorld(), 1) << "back in the world, linked again";
        EXPECT_NEAR(AnchorGap(*joint), 0.0f, 1e-4f) << "linked where the bodies are now";
        StepPhysics(10);
        EXPECT_LT(AnchorGap(*joint), 0.05f);
    }
    // The last case ends with its link restored, so this reset has a live constraint to take out.
    engine::ResetEngine();
    EXPECT_EQ(ConstraintsInWorld(), 0);
}

TEST_F(JointTest, ShapeAndSettingChangesKeepTheLinkAsItWasMade) {
    Build(false, false);
    limb->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    StepPhysics(10);
    const Vector3 connectedAnchor = joint->connectedAnchor();

    // Each change touches a body that the link holds: its mass, its drag, a resized shape, and a
    // new collider that joins the torso through its parent. The limb has been swinging for ten
    // steps, so a link made again now would start from other poses than the first.
    limb->SetMass(0.5f);
    torso->SetDrag(0.2f);
    limb->GetComponent<engine::SphereCollider>()->SetRadius(0.2f);
    Sphere("Shoulder pad", torso->transform().position() + Vector3{0.3f, 0.3f, 0}, 0.1f)
        ->transform()
        .SetParent(&torso->transform());
    StepPhysics(1);

    EXPECT_EQ(ConstraintsInWorld(), 1);
    EXPECT_TRUE(joint->isLinked());
    EXPECT_EQ(joint->connectedAnchor(), connectedAnchor) << "the same link, not one made from where the parts are now";
    EXPECT_LT(RunFor(50).worstGap, 0.05f);
}

TEST_F(JointTest, LinkedBodiesDoNotCollideWithEachOther) {
    // The unlinked pass is the control. The same overlap without a joint must push the boxes
    // towards 1 m apart, past 0.9, which shows that staying at 0.5 is the link's doing.
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        engine::ResetEngine();
        // Two boxes overlapping by half their width.
        auto* left = Box("Left", {0, 0, 0}, {1, 1, 1})->gameObject().AddComponent<Rigidbody>();
        auto* right = Box("Right", {0.5f, 0, 0}, {1, 1, 1})->gameObject().AddComponent<Rigidbody>();
        left->SetUseGravity(false);
        right->SetUseGravity(false);
        if (linked) {
            auto* joint = right->gameObject().AddComponent<CharacterJoint>();
            // The anchor is at x = 0.5 - 0.25 = 0.25, midway between the two centres.
            joint->SetAnchor({-0.25f, 0, 0});
            joint->SetConnectedBody(left);
        }
        StepPhysics(20);
        const float apart = right->transform().position().x - left->transform().position().x;
        if (linked) {
            EXPECT_NEAR(apart, 0.5f, 0.01f);
        } else {
            EXPECT_GT(apart, 0.9f) << "unlinked, the overlap pushes them apart";
        }
    }
}

TEST_F(JointTest, AMisconfiguredJointSaysWhyAndLinksNothing) {
    struct Case {
        const char* name;
        std::function<void(JointTest&, CharacterJoint&)> configure;
        const char* says;
    };
    const Case cases[] = {
        {"no connected body", [](JointTest&, CharacterJoint&) {}, "no connected body"},
        {"connected to its own body", [](JointTest& t, CharacterJoint& j) { j.SetConnectedBody(t.limb); },
         "its own Rigidbody"},
        {"connected body destroyed before the joint came",
         [](JointTest& t, CharacterJoint& j) {
             // The joint is given a body that is then destroyed and must treat it as missing, with
             // the same message as when none was set.
             j.SetConnectedBody(t.torso);
             engine::DestroyImmediate(&t.torso->gameObject());
         },
         "no connected body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetEngine();
        Build(false, false);
        // Build's own joint goes before the capture starts, so the errors and the constraint count
        // below belong to the broken joint.
        engine::DestroyImmediate(joint);
        engine::LogCapture log(true);
        // The object is inactive while the joint is added and configured, so the joint first
        // becomes active with the case's settings.
        limb->gameObject().SetActive(false);
        auto* broken = limb->gameObject().AddComponent<CharacterJoint>();
        c.configure(*this, *broken);
        limb->gameObject().SetActive(true);
        // An error raised on each step would show up here as more than one.
        StepPhysics(5);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Limb'")) << "names the object";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.says));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "said once";
        EXPECT_FALSE(broken->isLinked());
        EXPECT_EQ(ConstraintsInWorld(), 0);
    }

    engine::ResetEngine();
    engine::LogCapture log(true);
    auto* bodyless = Sphere("Bodyless", {0, 0, 0}, 0.5f)->gameObject().AddComponent<CharacterJoint>();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Bodyless' has no Rigidbody"));
    EXPECT_FALSE(bodyless->isLinked());
    // The setters check their values even on a joint that cannot link: 190 degrees is more than a
    // half turn, -1 is negative and a zero axis has no direction.
    EXPECT_THROW(bodyless->SetSwingLimit(190.0f), std::invalid_argument);
    EXPECT_THROW(bodyless->SetTwistLimit(-1.0f), std::invalid_argument);
    EXPECT_THROW(bodyless->SetAxis(Vector3::zero()), std::invalid_argument);
}

// Joints come from content like the other physics components, the link read from where the parts
// were placed.
TEST_F(JointTest, JointsComeFromContentFiles) {
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Puppet", "position": [0, 4, 0]},
        {"id": 2, "name": "Torso", "parent": 1, "components": [
            {"type": "BoxCollider", "m_size": [0.6, 0.7, 0.35]},
            {"type": "Rigidbody", "m_mass": 3, "m_isKinematic": true}]},
        {"id": 3, "name": "Head", "parent": 1, "position": [0, 0.6, 0], "scale": [0.4, 0.4, 0.4], "components": [
            {"type": "SphereCollider", "m_radius": 0.5},
            {"type": "Rigidbody", "m_isKinematic": true},
            {"type": "CharacterJoint", "m_ConnectedBody": {"object": 2}, "m_Anchor": [0, -0.6, 0],
             "m_Axis": [0, 1, 0], "m_SwingLimit": 30, "m_TwistLimit": 40}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "puppet.prefab.json");
    ASSERT_EQ(roots.size(), 1u);
    // The joint refers to object 2 of the file. In the copy that reference has to lead to the
    // copy's torso, not to the template's.
    engine::GameObject* puppet = engine::Instantiate(*roots.front());
    engine::Transform& head = *puppet->transform().Find("Head");
    auto* joint = head.gameObject().GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    auto* torso = puppet->transform().Find("Torso")->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(joint->connectedBody(), torso) << "the copy's joint holds the copy's torso";
    EXPECT_EQ(joint->axis(), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(joint->swingLimit(), 30.0f);
    EXPECT_FLOAT_EQ(joint->twistLimit(), 40.0f);
    // Both bodies are loaded as kinematic, so the joint stays out of the world until they are
    // switched below.
    EXPECT_EQ(ConstraintsInWorld(), 0);

    torso->SetIsKinematic(false);
    head.gameObject().GetComponent<Rigidbody>()->SetIsKinematic(false);
    ASSERT_TRUE(joint->isLinked());
    // The neck, 0.24 m under the head's centre (its scale applies), sits 0.36 m over the torso's.
    const Vector3 neck = torso->transform().TransformPoint(joint->connectedAnchor());
    // The head's centre is at 4 + 0.6 = 4.6, and the anchor's -0.6 times the scale 0.4 is -0.24,
    // which gives 4.36.
    EXPECT_NEAR(Vector3::Distance(neck, Vector3{0, 4.36f, 0}), 0.0f, 1e-4f);
    StepPhysics(50);
    EXPECT_LT(AnchorGap(*joint), 0.05f);
    EXPECT_LT(head.position().y, 4.0f) << "the pair fell together";
}

namespace {

// Whether the joint should be in the simulation, worked out from the components alone.
bool ShouldBeLinked(const CharacterJoint& joint) {
    // Works out the answer without asking isLinked, so the two can be compared. A link needs an
    // active joint and two different active bodies, at least one of them not kinematic. The null
    // checks come before the bodies are used, since either may have been destroyed.
    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    const Rigidbody* other = joint.connectedBody();
    return joint.isActiveAndEnabled() && own && other && own != other && own->isActiveAndEnabled() &&
           other->isActiveAndEnabled() && !(own->isKinematic() && other->isKinematic());
}

}  // namespace

// Random switches, rebuilds, reconnections and removals of a small figure between steps: the
// world's links always match the components and Bullet never holds a link to a body that is gone
// (the sanitizer build runs this too).
TEST_F(PhysicsTest, RandomChangesKeepTheLinksInStep) {
    for (const unsigned seed : {1u, 99u, 4242u}) {
        SCOPED_TRACE(seed);
        engine::ResetEngine();
        // Random reconnections can join a body to itself, which logs an error; the capture
        // collects those.
        engine::LogCapture quiet(true);
        std::mt19937 random(seed);
        // The generator gives the same numbers on each platform, and a plain remainder keeps that
        // true, which the standard distributions do not promise. n must not be 0.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        std::vector<engine::Ref<Rigidbody>> bodies;
        std::vector<engine::Ref<CharacterJoint>> joints;

        // Makes four bodies, the torso and then three limbs, and four joints, one for each limb
        // and the chain. The torso is simulated, so the limbs' own joints start linked; the chain
        // does not when the first and last limbs are both kinematic.
        auto build = [&] {
            bodies.clear();
            joints.clear();
            auto* torso = Box("Torso", {0, 2, 0}, {0.6f, 0.7f, 0.35f})->gameObject().AddComponent<Rigidbody>();
            bodies.emplace_back(torso);
            for (int i = 0; i < 3; ++i) {
                auto* limb = Sphere("Limb", {-0.4f + 0.4f * static_cast<float>(i), 1.3f, 0}, 0.15f)
                                 ->gameObject()
                                 .AddComponent<Rigidbody>();
                // One limb hangs in the torso's hierarchy: switching its body off hands its collider to the torso.
                if (i == 2) limb->transform().SetParent(&torso->transform());
                limb->SetIsKinematic(pick(2) == 0);
                auto* joint = limb->gameObject().AddComponent<CharacterJoint>();
                joint->SetAnchor({0, 0.3f, 0});
                joint->SetConnectedBody(torso);
                bodies.emplace_back(limb);
                joints.emplace_back(joint);
            }
            // A chain: the last limb also hangs on the first.
            auto* chain = bodies[3]->gameObject().AddComponent<CharacterJoint>();
            // The last limb now carries two joints, so switching its body off must take out both
            // links.
            chain->SetConnectedBody(bodies[1].Get());
            joints.emplace_back(chain);
        };
        build();

        for (int round = 0; round < 1500; ++round) {
            // Entries whose objects were destroyed in the last round go now, before a pick could
            // return a null one.
            std::erase_if(bodies, [](const auto& b) { return !b; });
            std::erase_if(joints, [](const auto& j) { return !j; });
            // Rounds 299, 599, 899, 1199 and 1499 start a new figure, as does a round with fewer
            // than two bodies left.
            if (bodies.size() < 2 || round % 300 == 299) {
                // Destroy waits for the frame's end, so the entries stay valid throughout this
                // loop. Step then removes the old figure before the new one is built.
                for (const auto& body : bodies) engine::Destroy(&body->gameObject());
                Step();
                build();
            }
            Rigidbody* body = bodies[pick(bodies.size())].Get();
            // Joints can run out while bodies remain, and pick(0) would divide by zero.
            CharacterJoint* joint = joints.empty() ? nullptr : joints[pick(joints.size())].Get();
            // Values 9 to 11 reach the default, so a quarter of the rounds step the simulation and
            // several changes can pile up between steps.
            switch (pick(12)) {
                case 0:
                case 1: body->SetIsKinematic(!body->isKinematic()); break;
                case 2: body->SetEnabled(!body->enabled()); break;
                case 3:
                    if (joint) joint->SetEnabled(!joint->enabled());
                    break;
                case 4: body->gameObject().SetActive(!body->gameObject().activeSelf()); break;
                case 5:
                    // The pick may be the joint's own body, which must leave it unlinked.
                    if (joint) joint->SetConnectedBody(bodies[pick(bodies.size())].Get());
                    break;
                case 6:
                    // The torso has a box and no sphere, so there may be nothing to resize.
                    if (auto* sphere = body->GetComponent<engine::SphereCollider>())
                        sphere->SetRadius(0.1f + 0.05f * static_cast<float>(pick(3)));
                    break;
                case 7: body->SetMass(0.5f + static_cast<float>(pick(4))); break;
                case 8:
                    // One in four of these rounds goes on, or 1 in 48 of all rounds. That is about
                    // six removals in 300 rounds, so a figure lasts long enough to be switched
                    // about.
                    if (pick(4) != 0) break;
                    if (pick(2) && joint) {
                        pick(2) ? engine::Destroy(joint) : engine::DestroyImmediate(joint);
                    } else {
                        // The cast gives both branches one pointer type. Destroying just the body
                        // leaves its joints on the object without one, a state the rule must
                        // report as not linked.
                        engine::Object* what = pick(2) ? static_cast<engine::Object*>(body) : &body->gameObject();
                        pick(2) ? engine::Destroy(what) : engine::DestroyImmediate(what);
                    }
                    break;
                default: StepPhysics(1 + static_cast<int>(pick(3))); break;
            }
            int expected = 0;
            for (const auto& ref : joints) {
                // DestroyImmediate can leave null entries that the pruning at the top has not met
                // yet. What Destroy has marked is still there until the frame's end and still
                // counts.
                if (!ref) continue;
                expected += ShouldBeLinked(*ref) ? 1 : 0;
                ASSERT_EQ(ref->isLinked(), ShouldBeLinked(*ref)) << "round " << round;
            }
            // The total catches what the check for each joint cannot: a constraint left in Bullet
            // after its joint has gone.
            ASSERT_EQ(ConstraintsInWorld(), expected) << "round " << round;
        }
        engine::ResetEngine();
        EXPECT_EQ(ConstraintsInWorld(), 0);
    }
}
