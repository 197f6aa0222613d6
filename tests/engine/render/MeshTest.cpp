/*
 * Checks mesh data, the built-in primitive shapes, and the components that hold meshes, materials
 * and lines. The mesh tests cover computed normals, rejected arrays, bounds and the version
 * number; the primitive tests run over a table of shapes. The component tests follow the
 * difference between shared assets and private copies: editing through a component makes a copy,
 * and the asset stays as it was. Two tests write material and scene files into a data folder and
 * load them back by path.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::Mesh;
using engine::PrimitiveMeshes;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Compares axis by axis without stopping, so a failure shows each axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two triangles of a fan, clockwise seen from above, as a vision cone builds them.
Mesh Fan() {
    Mesh mesh;
    // Vertex 0 is the tip that both triangles share. Index 3 is the highest in use, which the test
    // of rejected arrays depends on.
    mesh.SetVertices({{0, 0, 0}, {-1, 0, 1}, {0, 0, 1.5f}, {1, 0, 1}});
    // For the first triangle the edges (-1, 0, 1) and (0, 0, 1.5) have the cross product (0, 1.5,
    // 0), so this order puts the front on top.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST(Mesh, NormalsOfAFanClockwiseFromAbovePointUp) {
    Mesh mesh = Fan();
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (const Vector3& normal : mesh.normals()) ExpectNear(normal, Vector3::up());
}

TEST(Mesh, SharedVertexNormalIsTheAreaWeightedMeanOfItsFaces) {
    Mesh mesh;
    // A floor triangle (area 2, facing up) and a wall triangle (area 1, facing +z) meet at
    // vertices 0 and 1; vertex 4 belongs to no triangle.
    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 1, 0}, {5, 5, 5}});
    mesh.SetTriangles({0, 2, 1, 0, 1, 3});
    mesh.RecalculateNormals();
    ExpectNear(mesh.normals()[2], Vector3::up());
    ExpectNear(mesh.normals()[3], Vector3::forward());
    // The cross products are (0, 4, 0) for the floor and (0, 0, 2) for the wall, each twice the
    // face's area long. Their sum points along (0, 2, 1), where an unweighted mean would point
    // along (0, 1, 1).
    ExpectNear(mesh.normals()[0], Vector3(0, 2, 1).normalized());
    // No face adds to this vertex, so its sum is zero and must stay zero and not turn into NaN
    // when normalised.
    ExpectNear(mesh.normals()[4], Vector3::zero());
}

TEST(Mesh, RejectsArraysThatDoNotFit) {
    Mesh mesh = Fan();
    // In turn: a count that is not a multiple of three, an index one past the last vertex, and a
    // negative index.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 4}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, -1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument) << "triangles use vertex 3";
    // One normal for four vertices.
    EXPECT_THROW(mesh.SetNormals({Vector3::up()}), std::invalid_argument);
    EXPECT_EQ(mesh.vertexCount(), 4u) << "a rejected change leaves the mesh as it was";
    EXPECT_EQ(mesh.triangles().size(), 6u);
}

TEST(Mesh, ClearAndRebuildMovesTheVersionAndBounds) {
    Mesh mesh = Fan();
    // x runs from -1 to 1 and z from 0 to 1.5, which gives the centre and size without the test
    // asking for the bounds to be updated.
    ExpectNear(mesh.bounds().center, {0, 0, 0.75f});
    ExpectNear(mesh.bounds().size, {2, 0, 1.5f});
    const auto before = mesh.version();
    mesh.Clear();
    // Emptying the mesh counts as a change as well. The test asks only that the version grows, not
    // by how much.
    EXPECT_GT(mesh.version(), before);
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});  // allowed again: no triangles left
    EXPECT_EQ(mesh.vertexCount(), 2u);
}

// One row of the shape table. `triangles` counts whole triangles, so the index array is three
// times as long. `closed` marks solids around the origin, whose faces can be tested for pointing
// away from it.
struct PrimitiveCase {
    PrimitiveType type;
    // Serves as the asset name after "Primitives/" and as the suffix of the test's name, so it
    // must be unique and made of characters that GoogleTest accepts there.
    const char* name;
    std::size_t vertices;
    std::size_t triangles;
    Vector3 size;
    bool closed;
};

// Each TEST_P below runs once for each row of the table.
class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheUsualSizeAndCounts) {
    const auto& c = GetParam();
    const auto mesh = PrimitiveMeshes::Get(c.type);
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.name;
    EXPECT_EQ(mesh->triangles().size(), c.triangles * 3) << c.name;
    ExpectNear(mesh->bounds().size, c.size, 1e-4f);
    ExpectNear(mesh->bounds().center, Vector3::zero(), 1e-4f);
    EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
}

TEST_P(Primitives, FrontFacesAgreeWithTheNormalsAndFaceOutwards) {
    const auto& c = GetParam();
    const auto mesh = PrimitiveMeshes::Get(c.type);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   d = static_cast<std::size_t>(t[i + 2]);
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[d] - v[a]);
        ASSERT_GT(face.magnitude(), 0.0f) << c.name << " triangle " << i / 3 << " is degenerate";
        ASSERT_GT(Vector3::Dot(face, n[a] + n[b] + n[d]), 0.0f) << c.name << " triangle " << i / 3;
        // The plane and the quad are flat and pass through the origin, so the midpoint lies within
        // the surface and this dot product would be 0.
        if (c.closed) {
            ASSERT_GT(Vector3::Dot(face, (v[a] + v[b] + v[d]) / 3.0f), 0.0f) << c.name << " triangle " << i / 3;
        }
    }
    for (const Vector3& normal : n) EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-4f);
}

TEST_P(Primitives, AreTheMeshAssetsOfTheirContentNames) {
    const auto& c = GetParam();
    // The pointers are compared, so both ways must lead to one shared mesh and not to two equal
    // ones.
    EXPECT_EQ(engine::Assets::Load<Mesh>(std::string("Primitives/") + c.name), PrimitiveMeshes::Get(c.type));
}

// The round shapes have 24 steps and 25 columns. The sphere's 17 rings leave 16 bands of 48
// triangles, 768 in all; the bands at the poles have one triangle per step where others have two,
// which leaves 720, or 2 x 24 x 15. The plane is 11 x 11 = 121 vertices with 10 x 10 x 2 = 200
// triangles.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(PrimitiveCase{PrimitiveType::Cube, "Cube", 24, 12, {1, 1, 1}, true},
                      PrimitiveCase{PrimitiveType::Sphere, "Sphere", 17 * 25, 2 * 24 * 15, {1, 1, 1}, true},
                      PrimitiveCase{PrimitiveType::Capsule, "Capsule", 18 * 25, 2 * 24 * 16, {1, 2, 1}, true},
                      PrimitiveCase{PrimitiveType::Cylinder, "Cylinder", 2 * 25 + 2 * 26, 4 * 24, {1, 2, 1}, true},
                      PrimitiveCase{PrimitiveType::Plane, "Plane", 121, 200, {10, 0, 10}, false},
                      PrimitiveCase{PrimitiveType::Quad, "Quad", 4, 2, {1, 1, 0}, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Primitives, PlaneFacesUpAndQuadFacesBack) {
    EXPECT_EQ(PrimitiveMeshes::Get(PrimitiveType::Plane)->normals().front(), Vector3::up());
    // The quad stands in the xy plane facing -z, towards a camera that looks along +z.
    EXPECT_EQ(PrimitiveMeshes::Get(PrimitiveType::Quad)->normals().front(), Vector3::back());
}

TEST(Primitives, UnknownMeshNamesFailAsAssetErrors) {
    // An unknown shape, a known shape in the wrong folder, and one with no folder: the whole path
    // has to match.
    for (const char* path : {"Primitives/Cone", "Meshes/Cube", "Cube"}) {
        EXPECT_THROW(engine::Assets::Load<Mesh>(path), engine::AssetError) << path;
    }
}

class RenderComponents : public testing_support::HeadlessTest {};

TEST_F(RenderComponents, FilterEditsItsOwnCopyAndNeverTheSharedMesh) {
    auto* filter = Create("Cone")->AddComponent<engine::MeshFilter>();
    const auto cube = PrimitiveMeshes::Get(PrimitiveType::Cube);
    filter->SetSharedMesh(cube);
    EXPECT_EQ(filter->sharedMesh(), cube);

    // Asking for mesh() is what makes the private copy and puts it in the shared mesh's place.
    // `cube` still points at the original, so the test can see that it is untouched.
    Mesh& own = filter->mesh();
    EXPECT_EQ(own.vertexCount(), cube->vertexCount());
    own.Clear();
    EXPECT_EQ(cube->vertexCount(), 24u);
    EXPECT_EQ(filter->sharedMesh().get(), &own) << "the renderer draws the edited copy";
    EXPECT_EQ(&filter->mesh(), &own) << "later calls edit the same copy";

    auto dynamic = std::make_shared<Mesh>();
    filter->SetMesh(dynamic);
    // A mesh given through SetMesh() counts as the filter's own, so mesh() returns that very
    // object and makes no copy.
    EXPECT_EQ(&filter->mesh(), dynamic.get());
    EXPECT_EQ(filter->GetComponent<engine::MeshFilter>(), filter);
    auto* renderer = filter->gameObject().AddComponent<engine::MeshRenderer>();
    // The renderer has no mesh set; it takes the one from the filter on the same object.
    EXPECT_EQ(renderer->mesh(), dynamic);
}

TEST_F(RenderComponents, RendererMaterialCopiesLeaveTheSharedAssetAlone) {
    auto grey = std::make_shared<const engine::Material>(engine::Color(0.5f, 0.5f, 0.5f, 0.4f), true);
    auto orange = std::make_shared<const engine::Material>(engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
    auto* first = Create("A")->AddComponent<engine::SkinnedMeshRenderer>();
    auto* second = Create("B")->AddComponent<engine::SkinnedMeshRenderer>();
    first->SetSharedMaterial(grey);
    second->SetSharedMaterial(grey);

    // material() swaps this renderer's shared material for a copy, so red shows on `first` while
    // `grey` and `second` stay as they were.
    first->material().SetColor(engine::Color::red());
    EXPECT_EQ(grey->color(), engine::Color(0.5f, 0.5f, 0.5f, 0.4f));
    EXPECT_EQ(second->sharedMaterial(), grey);
    EXPECT_EQ(first->sharedMaterial()->color(), engine::Color::red());
    // The copy takes over the other properties too; only the colour was changed.
    EXPECT_TRUE(first->sharedMaterial()->transparent());

    // A new shared material must replace the earlier private copy, or `first` would stay red.
    first->SetSharedMaterial(orange);
    EXPECT_EQ(first->sharedMaterial(), orange);
    EXPECT_NE(first->materials().front().get(), orange.get()) << "a fresh copy of the new material";
    EXPECT_EQ(first->materials().front()->color(), orange->color());

    auto* bare = Create("C")->AddComponent<engine::MeshRenderer>();
    // No material was ever set here, and material() still has to return one to edit, which is
    // white.
    EXPECT_EQ(bare->material().color(), engine::Color::white());
}

TEST_F(RenderComponents, MaterialsLoadFromContentFiles) {
    // Asset paths are relative to this root and leave out the .asset.json ending.
    engine::Assets::SetRoot(dataDir());
    std::filesystem::create_directories(dataDir() / "Materials");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before anything loads it.
    std::ofstream(dataDir() / "Materials/Cone.asset.json")
        << R"({"type": "Material", "m_color": [1, 0.9, 0.2, 0.35], "m_transparent": true, "m_lit": false})";
    // The key differs from m_color by one letter. An unknown key has to fail the load and not be
    // passed over.
    std::ofstream(dataDir() / "Materials/Bad.asset.json") << R"({"type": "Material", "m_colour": [1, 1, 1]})";

    const auto cone = engine::Assets::Load<engine::Material>("Materials/Cone");
    EXPECT_EQ(cone->color(), engine::Color(1, 0.9f, 0.2f, 0.35f));
    EXPECT_TRUE(cone->transparent());
    EXPECT_FALSE(cone->lit());
    EXPECT_EQ(engine::Assets::Load<engine::Material>("Materials/Cone"), cone) << "loaded once, shared";
    EXPECT_THROW(engine::Assets::Load<engine::Material>("Materials/Bad"), engine::AssetError);
}

TEST_F(RenderComponents, SceneFilesNameMeshesAndMaterialsByPath) {
    engine::Assets::SetRoot(dataDir());
    std::filesystem::create_directories(dataDir() / "Materials");
    std::filesystem::create_directories(dataDir() / "Scenes");
    std::ofstream(dataDir() / "Materials/Key.asset.json") << R"({"type": "Material", "m_color": "#FFCC00"})";
    std::ofstream(dataDir() / "Scenes/Props.scene.json") << R"({"objects": [
        {"id": 1, "name": "Key", "components": [
            {"type": "MeshFilter", "m_Mesh": "Primitives/Cylinder"},
            {"type": "MeshRenderer", "m_Materials": ["Materials/Key"]}]},
        {"id": 2, "name": "Head", "components": [
            {"type": "SkinnedMeshRenderer", "m_Mesh": "Primitives/Sphere", "m_Materials": ["Materials/Key"]}]},
        {"id": 3, "name": "Trail", "components": [
            {"type": "LineRenderer", "m_Positions": [[0, 0, 0], [0, 0, 2]], "m_UseWorldSpace": false,
             "m_WidthCurve": {"keys": [{"time": 0, "value": 0.5}]}}]}]})";
    // The root must be set and the files written by now: the scene is found by its bare name, and
    // its meshes and materials by the paths inside it.
    LoadScene("Props");

    auto* key = engine::FindObjectOfType<engine::MeshRenderer>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->mesh(), PrimitiveMeshes::Get(PrimitiveType::Cylinder));
    EXPECT_EQ(key->sharedMaterial(), engine::Assets::Load<engine::Material>("Materials/Key"));
    // From "#FFCC00": FF is 1.0, CC is 204 / 255 = 0.8 and 00 is 0. No alpha is given, so it is 1.
    EXPECT_EQ(key->sharedMaterial()->color(), engine::Color(1.0f, 0.8f, 0.0f, 1.0f));
    auto* head = engine::FindObjectOfType<engine::SkinnedMeshRenderer>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->sharedMesh(), PrimitiveMeshes::Get(PrimitiveType::Sphere));
    auto* trail = engine::FindObjectOfType<engine::LineRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->positionCount(), 2u);
    EXPECT_FALSE(trail->useWorldSpace());
    // The curve has a single key at time 0, so its value holds along the whole line.
    EXPECT_FLOAT_EQ(trail->WidthAt(0.7f), 0.5f);
}

TEST_F(RenderComponents, LineWidthRunsAlongTheLineAndPositionsFollowTheirSpace) {
    auto* line = Create("Line")->AddComponent<engine::LineRenderer>();
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1.0f);
    line->SetStartWidth(0.2f);
    line->SetEndWidth(0.6f);
    EXPECT_FLOAT_EQ(line->startWidth(), 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth(), 0.6f);
    // Halfway between 0.2 and 0.6. The multiplier set next applies on top of this and doubles it
    // to 0.8.
    EXPECT_NEAR(line->WidthAt(0.5f), 0.4f, 1e-5f);
    line->SetWidthMultiplier(2.0f);
    EXPECT_NEAR(line->WidthAt(0.5f), 0.8f, 1e-5f);

    // Positions can be set only within this count, so index 1 is the last valid one and index 2
    // throws.
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 4});
    EXPECT_THROW(line->SetPosition(2, {}), std::out_of_range);
    EXPECT_THROW(line->GetPosition(5), std::out_of_range);
    line->transform().SetPosition({10, 0, 0});
    // World space is the default, so the point is used as it stands and the object's x of 10 is
    // not added. With it turned off below, the point is relative to the object and becomes (10, 0,
    // 4).
    EXPECT_EQ(line->WorldPositions()[1], Vector3(0, 0, 4));
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPositions()[1], Vector3(10, 0, 4));
}

}  // namespace
