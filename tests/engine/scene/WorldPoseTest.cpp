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

// Bit for bit: bodies placed from either must not drift apart by rounding.
void ExpectSameAsSeparateWalks(const Transform& t) {
    const WorldPose pose = t.worldPose();
    EXPECT_EQ(pose.position, t.position()) << t.name();
    EXPECT_EQ(pose.rotation, t.rotation()) << t.name();
    EXPECT_EQ(pose.scale, t.lossyScale()) << t.name();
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
