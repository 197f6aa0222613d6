/*
 * Checks what copying an object tree carries over and how Ref behaves once its object dies. Linker
 * is the probe: fields it passes to Reflect are copied, the others start afresh. The tests build
 * originals, copy them with Instantiate and compare the two. Destruction is checked across a Step,
 * because Destroy takes effect at the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;
using engine::Ref;
using testing_support::HeadlessTest;

namespace {

// A plain struct with its own Reflect, so that references nested in vector elements go through
// copying as well.
struct Waypoint {
    Ref<GameObject> target;
    float wait = 0.0f;
    void Reflect(engine::Fields& f) {
        f("target", target);
        f("wait", wait);
    }
};

class Linker : public engine::Behaviour {
public:
    Ref<GameObject> m_other;
    Ref<Linker> m_peer;
    std::vector<Waypoint> m_route;
    int m_count = 0;
    int m_notSerialized = 0;
    // Not reflected, so a copy counts just its own Awake calls.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Reflect(engine::Fields& f) override {
        f("m_other", m_other);
        f("m_peer", m_peer);
        f("m_route", m_route);
        f("m_count", m_count);
    }
};

class InstantiateTest : public HeadlessTest {};

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoTheCopyAndOutsideOnesStay) {
    GameObject* outside = Create("outside");
    GameObject* root = Create("root");
    GameObject* child = Create("child", root);
    auto* rootLinker = root->AddComponent<Linker>();
    auto* childLinker = child->AddComponent<Linker>();
    rootLinker->m_other = child;
    rootLinker->m_peer = childLinker;
    // One reference into the tree and one out of it in the same vector, so remapping has to be
    // decided for each reference, not for the field.
    rootLinker->m_route = {Waypoint{child, 1.5f}, Waypoint{outside, 2.0f}};
    rootLinker->m_count = 7;
    rootLinker->m_notSerialized = 9;
    childLinker->m_other = outside;
    root->transform().SetLocalPosition({1, 2, 3});

    GameObject* copy = engine::Instantiate(*root);
    ASSERT_NE(copy, root);
    // The copied child is found by its place in the hierarchy, independently of the references
    // under test.
    GameObject* copiedChild = &copy->transform().GetChild(0).gameObject();
    auto* copiedLinker = copy->GetComponent<Linker>();
    auto* copiedChildLinker = copiedChild->GetComponent<Linker>();

    EXPECT_EQ(copiedLinker->m_other.Get(), copiedChild);
    EXPECT_EQ(copiedLinker->m_peer.Get(), copiedChildLinker);
    ASSERT_EQ(copiedLinker->m_route.size(), 2u);
    // child lies under root and is replaced by its copy; outside does not, so that reference still
    // names the original object.
    EXPECT_EQ(copiedLinker->m_route[0].target.Get(), copiedChild);
    EXPECT_FLOAT_EQ(copiedLinker->m_route[0].wait, 1.5f);
    EXPECT_EQ(copiedLinker->m_route[1].target.Get(), outside);
    EXPECT_EQ(copiedChildLinker->m_other.Get(), outside);
    EXPECT_EQ(copiedLinker->m_count, 7);
    EXPECT_EQ(copiedLinker->m_notSerialized, 0) << "only serialized fields are copied";
    EXPECT_EQ(copiedLinker->awakeCount, 1);
    EXPECT_EQ(copy->transform().localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->name(), "root");
}

TEST_F(InstantiateTest, InstantiateUnderAParentAndOfAComponent) {
    GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* original = Create("original");
    auto* linker = original->AddComponent<Linker>();
    // Instantiating a component copies the object that holds it and returns the matching component
    // on the copy.
    Linker* copy = engine::Instantiate(*linker, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, linker);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    // The copy keeps its local position of zero under the new parent, so its world position is the
    // parent's.
    EXPECT_EQ(copy->transform().position(), engine::Vector3(10, 0, 0));
}

TEST_F(InstantiateTest, RefReadsEmptyOnceItsObjectIsDestroyed) {
    GameObject* go = Create("gone");
    auto* linker = go->AddComponent<Linker>();
    Ref<GameObject> objectRef(go);
    Ref<Linker> componentRef(linker);
    // A ref to a base type made from a ref to the derived one must follow the life of the same
    // component.
    Ref<engine::Behaviour> baseRef = componentRef;
    engine::Destroy(go);
    // Destroy has been called, but the object lives until Step ends the frame.
    EXPECT_TRUE(objectRef);
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(InstantiateTest, InactiveCopiesStayAsleepUntilActivated) {
    GameObject* original = Create("original");
    original->AddComponent<Linker>();
    original->SetActive(false);
    GameObject* copy = engine::Instantiate(*original);
    // The copy takes over the inactive state, so Instantiate does not wake it. SetActive(true)
    // then runs Awake at once, without a frame.
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
}

}  // namespace
