/*
 * Checks how a scene root is placed on the chain and what it hands on to the next one. The placing
 * test loads scenes through the real loader, which positions each root when its scene opens, and
 * then compares the last root with the loader's carried point and direction. The other test places
 * a root by hand to compare the points used at run time with those used for editing.
 */
#include "framework/gameplay/stages/SceneRoot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "framework/gameplay/stages/SceneHandler.h"
#include "framework/stages/StageFixture.h"

namespace {

using PXGameplay::SceneHandler;
using PXGameplay::SceneRoot;
using engine::Vector3;

// Rotations leave small rounding errors, so each component gets its own tolerance instead of an
// exact vector comparison.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One placing case. The position is that of the last root, and the two "next" values are what the
// loader holds after placing it.
struct PlacingCase {
    const char* name;
    const char* loaderScene;
    // Scenes loaded one by one with the chain restarted at the origin; the last one is checked.
    std::vector<std::string> scenes;
    Vector3 position;
    Vector3 nextPoint;
    Vector3 nextForward;
};

// GoogleTest finds this function by its name and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const PlacingCase& c, std::ostream* os) { *os << c.name; }

class SceneRootPlacingTest : public stages_test::StageTest, public ::testing::WithParamInterface<PlacingCase> {};

// Part: start (0, 0, -5), end (0, 0, 5), end direction (0, 0, 1); TurnRight hands on (1, 0, 0).
TEST_P(SceneRootPlacingTest, PutsItsStartPointOnTheChainingPointAndHandsOnItsEnd) {
    const PlacingCase& c = GetParam();
    SceneHandler& loader = OpenLoader(c.loaderScene);
    for (std::size_t i = 0; i < c.scenes.size(); ++i) {
        // The reset moves the chaining point back to the origin but keeps the carried direction;
        // the turned case depends on that.
        loader.LoadSceneByName(static_cast<int>(i), c.scenes[i], {}, true);
        Step();
    }
    // Scenes are filed under their position in the list, so the last one has index size - 1.
    const SceneRoot* root = loader.GetAllRootsForStage(static_cast<int>(c.scenes.size()) - 1).front().Get();
    ASSERT_NE(root, nullptr);

    ExpectNear(root->transform().position(), c.position, "position");
    ExpectNear(loader.PositionForNextRoot(), c.nextPoint, "next chaining point");
    ExpectNear(loader.OrientationForNextRoot(), c.nextForward, "carried direction");
    // A root faces along its end direction only when the loader uses orientation; otherwise it
    // keeps facing +z, whatever direction was carried.
    ExpectNear(root->transform().forward(), loader.IsUsingOrientation() ? c.nextForward : Vector3(0, 0, 1), "facing");
}

// Unturned, PartA's start point at z -5 must land on the origin, so the root stands at z 5 and
// ends at z 10. Turned to (1, 0, 0), the start point becomes (-5, 0, 0), so the root stands at x
// 5, ends at x 10 and hands on its own forward turned the same way.
INSTANTIATE_TEST_SUITE_P(
    Orientation, SceneRootPlacingTest,
    ::testing::Values(
        PlacingCase{"Unturned", "LoaderStraight", {"PartA"}, {0, 0, 5}, {0, 0, 10}, {0, 0, 1}},
        PlacingCase{
            "TurnedToTheCarriedDirection", "LoaderOriented", {"TurnRight", "PartA"}, {5, 0, 0}, {10, 0, 0}, {1, 0, 0}},
        // Without orientation the carried direction is recorded but the root stays unturned.
        PlacingCase{"DirectionIgnoredWithoutOrientation",
                    "LoaderStraight",
                    {"TurnRight", "PartA"},
                    {0, 0, 5},
                    {0, 0, 10},
                    {0, 0, 1}}),
    [](const ::testing::TestParamInfo<PlacingCase>& info) { return std::string(info.param.name); });

class SceneRootTest : public stages_test::StageTest {};

TEST_F(SceneRootTest, RunTimePointsFollowTheRotationWhileEditingPointsDoNot) {
    engine::GameObject* object = Create("Root");
    object->SetActive(false);  // placed by hand, not by the loader
    auto* root = object->AddComponent<SceneRoot>();
    root->SetStartPoint({0, 0, -5});
    root->SetEndPoint({0, 0, 5});
    root->SetEndPointForward({0, 0, 2});
    // A quarter turn about y takes +z to +x, so the local start (0, 0, -5) becomes (-5, 0, 0). The
    // run-time points are turned but leave out the position (1, 2, 3).
    object->transform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));

    ExpectNear(root->StartPoint(), {-5, 0, 0}, "StartPoint");
    ExpectNear(root->EndPoint(), {5, 0, 0}, "EndPoint");
    ExpectNear(root->EndPointForward(), {2, 0, 0}, "EndPointForward (not normalised)");
    // The editing points add the position without turning: 3 - 5 = -2 along z. The editing
    // direction is the stored vector as it is.
    ExpectNear(root->StartPointEditor(), {1, 2, -2}, "StartPointEditor");
    ExpectNear(root->EndPointEditor(), {1, 2, 8}, "EndPointEditor");
    ExpectNear(root->EndPointForwardEditor(), {0, 0, 2}, "EndPointForwardEditor");

    root->SetStartPointEditor({1, 2, 0});
    // Writing an editing point takes the position off again, so (4, 2, 3) is stored as (3, 0, 0).
    // The run-time point then turns that stored value.
    root->SetEndPointEditor({4, 2, 3});
    ExpectNear(root->StartPointEditor(), {1, 2, 0}, "StartPointEditor after writing");
    ExpectNear(root->EndPoint(), engine::Quaternion::Euler(0, 90, 0) * Vector3(3, 0, 0), "EndPoint after writing");
}

}  // namespace
