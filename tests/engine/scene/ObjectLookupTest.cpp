#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/Component.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;

namespace {

class Marker : public engine::Behaviour {
public:
    std::string label;
    // Copies carry their label.
    void Reflect(engine::Fields& f) override {
        Behaviour::Reflect(f);
        f("label", label);
    }
};

// A second type on the same objects: asking for one type must not disturb what is known of another.
class OtherMarker : public engine::Behaviour {};

// Found when asking for its base.
class DerivedMarker : public Marker {};

class ObjectLookupTest : public testing_support::HeadlessTest {
protected:
    Marker* Mark(GameObject* object, const std::string& label) {
        auto* marker = object->AddComponent<Marker>();
        marker->label = label;
        return marker;
    }

    static std::vector<std::string> Found(bool includeInactive = false) {
        std::vector<std::string> labels;
        for (const Marker* marker : engine::FindObjectsOfType<Marker>(includeInactive)) labels.push_back(marker->label);
        return labels;
    }
};

using Labels = std::vector<std::string>;

// Every change is looked up right after a lookup of the unchanged world, so a lookup that kept an
// old answer shows.
TEST_F(ObjectLookupTest, LookupsFollowObjectsAndComponentsAsTheyComeAndGo) {
    GameObject* a = Create("a");
    Mark(a, "a");
    GameObject* b = Create("b");
    Marker* b1 = Mark(b, "b1");
    Mark(b, "b2");
    b->AddComponent<OtherMarker>();
    GameObject* prefab = engine::World::Get().CreateTemplate("prefab");
    prefab->AddComponent<Marker>()->label = "copy";
    EXPECT_EQ(Found(), (Labels{"a", "b1", "b2"})) << "templates are not live objects";
    EXPECT_EQ(engine::FindObjectsOfType<OtherMarker>().size(), 1u);

    // A later object comes later; a component added to an earlier one sits with its object.
    GameObject* c = Create("c");
    Mark(c, "c");
    Mark(a, "a2");
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b1", "b2", "c"}));

    // Activity is read at each lookup, not when the object was first seen.
    c->SetActive(false);
    b1->SetEnabled(false);
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b2"}));
    EXPECT_EQ(Found(true), (Labels{"a", "a2", "b1", "b2", "c"}));
    c->SetActive(true);
    b1->SetEnabled(true);
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b1", "b2", "c"}));

    // A copy of the template is live; the template stays out.
    engine::Instantiate(*prefab);
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b1", "b2", "c", "copy"}));

    // Destroyed components and objects are forgotten, a deferred destroy once it has happened.
    engine::DestroyImmediate(b1);
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b2", "c", "copy"}));
    engine::Destroy(a);
    EXPECT_EQ(Found(), (Labels{"a", "a2", "b2", "c", "copy"})) << "the destroy waits for the end of the frame";
    Step();
    EXPECT_EQ(Found(), (Labels{"b2", "c", "copy"}));
    ASSERT_NE(engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Marker>()->label, "b2");
    EXPECT_EQ(engine::FindObjectsOfType<OtherMarker>().size(), 1u);

    // A fresh engine knows nothing of the old objects.
    engine::ResetEngine();
    EXPECT_TRUE(Found(true).empty());
    EXPECT_EQ(engine::FindObjectOfType<OtherMarker>(true), nullptr);
}

// The indexes learn which kinds of component are a Marker as they meet them: a kind first met as
// something else, or met in one object, must still be told right in every other object.
TEST_F(ObjectLookupTest, LookupsOfABaseTypeFindEveryDerivedKindAsItComesAndGoes) {
    GameObject* holder = Create("holder");
    holder->AddComponent<OtherMarker>();
    Mark(holder, "plain");
    EXPECT_EQ(Found(), (Labels{"plain"}));

    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    child->AddComponent<DerivedMarker>()->label = "derived child";
    holder->AddComponent<DerivedMarker>()->label = "derived";
    EXPECT_EQ(Found(), (Labels{"plain", "derived", "derived child"}));
    EXPECT_EQ(engine::FindObjectsOfType<DerivedMarker>().size(), 2u);

    // Objects and components of other kinds come and go: the answer stays.
    engine::DestroyImmediate(holder->GetComponent<OtherMarker>());
    engine::DestroyImmediate(Create("unrelated"));
    Create("another")->AddComponent<OtherMarker>();
    EXPECT_EQ(Found(), (Labels{"plain", "derived", "derived child"}));

    // A derived one goes with its parent, and one added by a copy arrives.
    engine::DestroyImmediate(parent);
    EXPECT_EQ(Found(), (Labels{"plain", "derived"}));
    EXPECT_EQ(engine::FindObjectsOfType<DerivedMarker>().size(), 1u);
    engine::Instantiate(*holder);
    EXPECT_EQ(Found(), (Labels{"plain", "derived", "plain", "derived"}));
    EXPECT_EQ(engine::FindObjectsOfType<OtherMarker>().size(), 1u);
}

}  // namespace
