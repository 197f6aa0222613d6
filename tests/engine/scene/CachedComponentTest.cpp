#include <gtest/gtest.h>

#include "engine/scene/CachedComponent.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;

namespace {

class Marker : public engine::Behaviour {};
class DerivedMarker : public Marker {};
class OtherMarker : public engine::Behaviour {};

class CachedComponentTest : public testing_support::HeadlessTest {};

// Each change comes right after a lookup of the unchanged world, so a kept answer that went out of
// date shows.
TEST_F(CachedComponentTest, TheAnswerFollowsComponentsAndObjectsAsTheyComeAndGo) {
    engine::CachedComponent<Marker> cache;
    GameObject* a = Create("a");
    a->AddComponent<OtherMarker>();
    EXPECT_EQ(cache.Get(*a), nullptr);

    Marker* first = a->AddComponent<DerivedMarker>();
    EXPECT_EQ(cache.Get(*a), first) << "a derived kind counts";
    Marker* second = a->AddComponent<Marker>();
    EXPECT_EQ(cache.Get(*a), first) << "the first one is the answer";

    engine::DestroyImmediate(first);
    EXPECT_EQ(cache.Get(*a), second);
    engine::Destroy(second);
    EXPECT_EQ(cache.Get(*a), second) << "the destroy waits for the end of the frame";
    Step();
    EXPECT_EQ(cache.Get(*a), nullptr);

    // Another object asked through the same cache gets its own answer, and back.
    GameObject* b = Create("b");
    Marker* onB = b->AddComponent<Marker>();
    EXPECT_EQ(cache.Get(*b), onB);
    EXPECT_EQ(cache.Get(*a), nullptr);

    // An object destroyed and another made, perhaps where it was: the new one's component.
    EXPECT_EQ(cache.Get(*b), onB);
    engine::DestroyImmediate(b);
    GameObject* c = Create("c");
    Marker* onC = c->AddComponent<Marker>();
    EXPECT_EQ(cache.Get(*c), onC);

    // Templates gain components without the world hearing of it.
    GameObject* prefab = engine::World::Get().CreateTemplate("prefab");
    EXPECT_EQ(cache.Get(*prefab), nullptr);
    Marker* onPrefab = prefab->AddComponent<Marker>();
    EXPECT_EQ(cache.Get(*prefab), onPrefab);
}

}  // namespace
