#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"
#include "support/HeadlessFixture.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::WorldPose;
using testing_support::HeadlessTest;

namespace {

class WorldPoseTest : public HeadlessTest {
protected:
    // A chain `depth` deep whose every link is moved, turned and unevenly scaled (mirrored on some
    // axis at every third link); returns the innermost.
    Transform& Chain(int depth) {
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            parent = Create("link" + std::to_string(i), parent);
            Transform& t = parent->transform();
            const float f = static_cast<float>(i + 1);
            t.SetLocalPosition({0.7f * f, -0.3f + 0.11f * f, 1.3f - 0.2f * f});
            t.SetLocalRotation(Quaternion::Euler({13.0f * f, 29.0f - 7.0f * f, 3.0f * f}));
            t.SetLocalScale({1.0f + 0.05f * f, i % 3 == 2 ? -0.9f : 0.8f, 1.1f});
        }
        return parent->transform();
    }
};

// The world values worked out afresh from the local values of the chain, without any kept ones.
Quaternion RotationFromLocals(const Transform& t) {
    return t.parent() ? RotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

Vector3 ScaleFromLocals(const Transform& t) {
    return t.parent() ? Vector3::Scale(ScaleFromLocals(*t.parent()), t.localScale()) : t.localScale();
}

// Bit for bit: bodies placed from kept values must not drift from where the chain puts them.
void ExpectSameAsSeparateWalks(const Transform& t) {
    const WorldPose pose = t.worldPose();
    EXPECT_EQ(pose.position, t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition())
        << t.name();
    EXPECT_EQ(pose.rotation, RotationFromLocals(t)) << t.name();
    EXPECT_EQ(pose.scale, ScaleFromLocals(t)) << t.name();
    EXPECT_EQ(t.position(), pose.position) << t.name();
    EXPECT_EQ(t.rotation(), pose.rotation) << t.name();
    EXPECT_EQ(t.lossyScale(), pose.scale) << t.name();
}

TEST_F(WorldPoseTest, EveryLinkOfChainsOfAnyDepthAgreesWithPositionRotationAndLossyScale) {
    // 32 links fill the walk's own buffer; deeper chains go the long way.
    for (int depth : {1, 2, 7, 31, 32, 33, 48}) {
        SCOPED_TRACE(depth);
        for (const Transform* t = &Chain(depth); t; t = t->parent()) ExpectSameAsSeparateWalks(*t);
    }
}

TEST_F(WorldPoseTest, FollowsAParentThatMovesAfterTheChildWasRead) {
    Transform& child = Chain(4);
    Transform& root = child.root();
    (void)child.worldPose();
    root.SetLocalPosition({5, 6, 7});
    root.SetLocalScale({2, 0.5f, 3});
    child.parent()->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    for (const Transform* t = &child; t; t = t->parent()) ExpectSameAsSeparateWalks(*t);
}

// A small forest is changed and read in a long, fixed, mixed order: whatever was read before a
// change of the object itself, of an ancestor, or of where it hangs must be worked out anew.
TEST_F(WorldPoseTest, KeptValuesFollowEveryKindOfChangeInAnyOrderOfReading) {
    std::vector<Transform*> all;
    for (int tree = 0; tree < 2; ++tree) {
        Transform& leaf = Chain(4);
        for (Transform* t = &leaf; t; t = t->parent()) all.push_back(t);
        all.push_back(&Create("side", &leaf.parent()->gameObject())->transform());
    }
    std::mt19937 random(7);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto value = [&] { return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Some of the objects are read (and keep their values), the others not.
        for (int reads = static_cast<int>(pick(4)); reads > 0; --reads) (void)all[pick(all.size())]->worldPose();
        for (int reads = static_cast<int>(pick(4)); reads > 0; --reads) (void)all[pick(all.size())]->version();
        std::vector<std::uint64_t> versions;
        for (const Transform* t : all) versions.push_back(t->version());
        Transform& changed = *all[pick(all.size())];
        bool changes = true;  // false for what leaves everything as it was
        switch (pick(5)) {
            case 0: changed.SetLocalPosition({value(), value(), value()}); break;
            case 1: changed.SetLocalRotation(Quaternion::Euler({40 * value(), 40 * value(), 40 * value()})); break;
            case 2: changed.SetLocalScale({value(), 1 + value() * 0.25f, value()}); break;
            case 3: {
                // Under anything that is not below it, or to the top, keeping its world pose or not.
                Transform* parent = all[pick(all.size())];
                if (parent->IsChildOf(changed)) parent = nullptr;
                changes = parent != changed.parent();
                changed.SetParent(parent, pick(2) == 0);
                break;
            }
            default:
                // Among a parent's children only: the order of a scene's roots is the scene's.
                changes = changed.parent() != nullptr;
                changed.SetSiblingIndex(0);
                break;
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            ExpectSameAsSeparateWalks(*all[i]);
            // The version grows exactly at and below what changed.
            if (changes && all[i]->IsChildOf(changed)) {
                EXPECT_GT(all[i]->version(), versions[i]) << all[i]->name();
            } else {
                EXPECT_EQ(all[i]->version(), versions[i]) << all[i]->name();
            }
        }
    }
}

TEST_F(WorldPoseTest, AChildOfAScaledParentIsPlacedAndScaledThroughIt) {
    engine::GameObject* parent = Create("parent");
    parent->transform().SetLocalPosition({0, 1, 0});
    parent->transform().SetLocalScale({2, 1, 1});
    engine::GameObject* child = Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({1, 3, 1});
    const WorldPose pose = child->transform().worldPose();
    EXPECT_EQ(pose.position, Vector3(2, 1, 0));
    EXPECT_EQ(pose.rotation, Quaternion::identity());
    EXPECT_EQ(pose.scale, Vector3(2, 3, 1));
}

}  // namespace
