/*
 * Checks how readers follow changed transforms: a test creates objects, constructs one or more
 * MovedTransforms, changes transforms and compares the names CatchUp visits with an expected list.
 * Each reader keeps its own place, so a change is read or unread per reader, and a second look
 * without new changes yields nothing. A reader has to exist before the changes it is to report.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/MovedTransforms.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::MovedTransforms;
using engine::Transform;
using testing_support::HeadlessTest;

namespace {

class MovedTransformsTest : public HeadlessTest {
protected:
    // Turns one CatchUp call into a list of names in visiting order. A false return becomes an
    // extra entry, so a single comparison covers both what was visited and whether the reader kept
    // up.
    static std::vector<std::string> Listed(MovedTransforms& reader) {
        std::vector<std::string> names;
        const bool followed = reader.CatchUp([&](Transform& moved) { names.push_back(moved.name()); });
        if (!followed) names.push_back("<fell behind>");
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(MovedTransformsTest, EveryChangeKindListsItsTransformOnce) {
    engine::GameObject* a = Create("a");
    engine::GameObject* b = Create("b");
    engine::GameObject* c = Create("c", a);
    engine::GameObject* still = Create("still");
    MovedTransforms reader;
    EXPECT_EQ(Listed(reader), Names{}) << "what happened before the reader came is not its business";
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetLocalEulerAngles({0, 90, 0});
    a->transform().SetLocalScale({2, 2, 2});  // a again, still unread: no second entry
    // c stands behind b because of this call. Had moving its parent a listed it as well, it would
    // come before b.
    c->transform().SetParent(nullptr, false);
    EXPECT_EQ(Listed(reader), (Names{"a", "b", "c"}));
    EXPECT_EQ(Listed(reader), Names{});
    (void)still;
}

TEST_F(MovedTransformsTest, ReadersAtDifferentPacesEachSeeWhatChangedSinceTheirOwnLastLook) {
    engine::GameObject* a = Create("a");
    engine::GameObject* b = Create("b");
    MovedTransforms often;
    MovedTransforms seldom;
    a->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(Listed(often), Names{"a"});
    b->transform().SetPosition({1, 0, 0});
    a->transform().SetPosition({2, 0, 0});  // already read by one reader, still unread by the other
    // a changed again after this reader had read it, so it gets a new entry behind b.
    EXPECT_EQ(Listed(often), (Names{"b", "a"}));
    // This reader never read a's first entry, yet it sees a once, at the later place.
    EXPECT_EQ(Listed(seldom), (Names{"b", "a"}));
    EXPECT_EQ(Listed(seldom), Names{});
    EXPECT_EQ(Listed(often), Names{});
}

TEST_F(MovedTransformsTest, DestroyedTransformsAreNotVisited) {
    engine::GameObject* gone = Create("gone");
    engine::GameObject* kept = Create("kept");
    MovedTransforms reader;
    gone->transform().SetPosition({1, 0, 0});
    kept->transform().SetPosition({1, 0, 0});
    engine::DestroyImmediate(gone);
    EXPECT_EQ(Listed(reader), Names{"kept"});
}

TEST_F(MovedTransformsTest, AReaderThatFellBehindIsToldSoOnceAndThenFollowsAgain) {
    engine::GameObject* busy = Create("busy");
    engine::GameObject* other = Create("other");
    MovedTransforms lagging;
    MovedTransforms keeping;
    // Every change after the keeping reader's look needs a new entry, as long as the lagging one
    // holds on to the old ones.
    for (std::size_t i = 0; i <= MovedTransforms::kCapacity; ++i) {
        // The inclusive bound gives kCapacity + 1 position writes, each read at once by one reader
        // and left unread by the other.
        busy->transform().SetPosition({static_cast<float>(i), 0, 0});
        ASSERT_TRUE(keeping.CatchUp([](Transform&) {}));
    }
    // The failed look also brings the reader up to date: the next one lists other alone, without
    // busy.
    EXPECT_EQ(Listed(lagging), Names{"<fell behind>"});
    other->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(Listed(lagging), Names{"other"});
    EXPECT_EQ(Listed(keeping), Names{"other"}) << "a reader that kept up loses nothing";
}

}  // namespace
