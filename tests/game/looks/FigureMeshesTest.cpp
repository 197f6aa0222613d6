#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/HeadlessFixture.h"

namespace {

constexpr const char* kParts[] = {"Body", "Head", "HandL", "HandR", "LegL", "LegR"};
// Rounded parts may bulge a little past their collider (a cap's brim, a shoe's toe), never more.
constexpr float kBulge = 0.2f;
// Low-poly: a phone draws dozens of figures a frame.
constexpr std::size_t kMaxTrianglesPerPart = 1200;

class FigureMeshes : public testing_support::HeadlessTest, public ::testing::WithParamInterface<const char*> {};

// What a ragdoll falls as is its colliders; what a player sees is the meshes. Each part's mesh
// must lie within (about) its collider, in the part's own space, or a beaten figure would lie in
// pieces or sink into the floor.
TEST_P(FigureMeshes, EveryPartIsARoundedLowPolyMeshThatFitsItsCollider) {
    const engine::GameObject* figure = engine::Resources::Load(GetParam());
    ASSERT_NE(figure, nullptr);
    for (const char* part : kParts) {
        SCOPED_TRACE(part);
        const engine::Transform* found = figure->transform().Find(std::string("Ragdolls/") + part);
        ASSERT_NE(found, nullptr);
        const engine::GameObject& object = found->gameObject();
        const auto mesh = object.GetComponent<engine::MeshFilter>()->sharedMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name().rfind("Meshes/Figure/", 0), 0u) << mesh->name();
        EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
        EXPECT_LE(mesh->triangles().size() / 3, kMaxTrianglesPerPart);

        engine::Vector3 half;
        if (const auto* box = object.GetComponent<engine::BoxCollider>()) half = box->size() * 0.5f;
        else if (const auto* sphere = object.GetComponent<engine::SphereCollider>())
            half = engine::Vector3::one() * sphere->radius();
        else FAIL() << "no collider";
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(mesh->bounds().max()[axis], half[axis] + kBulge) << "axis " << axis;
            EXPECT_GE(mesh->bounds().min()[axis], -half[axis] - kBulge) << "axis " << axis;
            EXPECT_GE(mesh->bounds().size[axis], half[axis] * 1.6f)
                << "axis " << axis << ": the part is drawn much smaller";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(People, FigureMeshes,
                         ::testing::Values("Prefabs/Characters/Player", "Prefabs/Characters/Prisoner",
                                           "Prefabs/Characters/Guard"),
                         [](const auto& info) {
                             const std::string path = info.param;
                             return path.substr(path.rfind('/') + 1);
                         });

}  // namespace
