/*
 * Checks shapes put together with a mesh builder and meshes that are registered under a name and
 * loaded as assets. The builder gathers vertices and triangles under the current placement and
 * colour; Finish() turns them into a mesh and leaves the builder empty. ExpectOutwardFronts()
 * holds the geometric checks that the shape tests share.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// Every triangle's front side agrees with its vertex normals and faces away from `centre`.
void ExpectOutwardFronts(const Mesh& mesh, const Vector3& centre) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        // The cross product points out of the front side. Its length is twice the triangle's area,
        // so zero means the corners lie on one line or coincide.
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        ASSERT_GT(face.magnitude(), 0.0f) << "triangle " << i / 3 << " is degenerate";
        ASSERT_GT(Vector3::Dot(face, n[a] + n[b] + n[c]), 0.0f) << "triangle " << i / 3;
        // From a centre inside a convex shape, the way to a triangle's midpoint leads outwards.
        // The check means nothing for a centre outside the shape. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_GT(Vector3::Dot(face, (v[a] + v[b] + v[c]) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
    for (const Vector3& normal : n) ASSERT_NEAR(normal.magnitude(), 1.0f, 1e-4f);
}

TEST(MeshBuilder, RoundedCubesFillTheUnitCubeWithOutwardFaces) {
    // From a sharp cube at 0 to a full sphere at 0.5, the two ends where triangles are most likely
    // to collapse.
    for (const float radius : {0.0f, 0.2f, 0.5f}) {
        SCOPED_TRACE(radius);
        MeshBuilder b;
        b.RoundedCube(radius, 4);  // an even count puts a vertex at each face centre
        const Mesh mesh = b.Finish("Block");
        EXPECT_NEAR(mesh.bounds().size.x, 1.0f, 1e-4f);
        EXPECT_NEAR(mesh.bounds().size.y, 1.0f, 1e-4f);
        // Four steps give 5 x 5 vertices on each of the six faces, with none shared between faces.
        EXPECT_EQ(mesh.vertexCount(), 6u * 25u);
        ExpectOutwardFronts(mesh, Vector3::zero());
        // A corner vertex sits on the rounding sphere of that corner.
        const Vector3 inner(0.5f - radius, 0.5f - radius, 0.5f - radius);
        float nearest = 1.0f;
        // With radius 0.2 the sphere's centre is (0.3, 0.3, 0.3) and the nearest vertex must be
        // 0.2 away. With radius 0 that centre is the cube's corner itself, so the distance is 0.
        for (const Vector3& p : mesh.vertices()) nearest = std::min(nearest, (p - inner).magnitude());
        EXPECT_NEAR(nearest, radius > 0.0f ? radius : 0.0f, 1e-4f);
    }
}

TEST(MeshBuilder, PlacedShapesKeepNormalsPerpendicularUnderUnevenScale) {
    MeshBuilder b;
    const Vector3 offset(1.0f, 2.0f, 3.0f), scale(2.0f, 0.5f, 1.0f);
    // Set before the shape is added, because placement and colour apply to what follows. Under
    // uneven scale, normals moved by the same matrix as the positions would no longer be
    // perpendicular to the surface.
    b.Place(Matrix4x4::TRS(offset, engine::Quaternion::identity(), scale), Color(0.2f, 0.4f, 0.6f, 1.0f));
    b.Sphere(10, 8);
    const Mesh mesh = b.Finish("Ellipsoid");
    ExpectOutwardFronts(mesh, offset);
    // The sphere has radius 0.5 before placing, so the radii become 1, 0.25 and 0.5.
    const Vector3 radii = scale * 0.5f;
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const Vector3 p = mesh.vertices()[i] - offset;
        // The gradient of the ellipsoid's equation is its exact surface normal. Two unit vectors
        // agree when their dot product is 1.
        const Vector3 gradient =
            Vector3(p.x / (radii.x * radii.x), p.y / (radii.y * radii.y), p.z / (radii.z * radii.z)).normalized();
        ASSERT_NEAR(Vector3::Dot(gradient, mesh.normals()[i]), 1.0f, 1e-3f) << "vertex " << i;
    }
    ASSERT_EQ(mesh.colors().size(), mesh.vertexCount());
    EXPECT_EQ(mesh.colors().front(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST(MeshBuilder, AllWhiteMeshesCarryNoColoursAndTheBuilderStartsOver) {
    MeshBuilder b;
    b.Cube();
    EXPECT_TRUE(b.Finish("Plain").colors().empty()) << "the material alone colours it";
    b.Cylinder(6);
    // The expected total is 14 + 16 = 30; anything left from the cube would raise it.
    EXPECT_EQ(b.Finish("Again").vertexCount(), 2u * 7u + 2u * 8u) << "nothing of the cube is left";
}

// Counts runs of CountedTriangle(), to show that Load() and Find() together build the mesh once.
int s_builds = 0;
Mesh CountedTriangle() {
    ++s_builds;
    MeshBuilder b;
    const int a = b.Vertex({0, 0, 0}, Vector3::up()), c = b.Vertex({0, 0, 1}, Vector3::up()),
              d = b.Vertex({1, 0, 0}, Vector3::up());
    b.Triangle(a, c, d);
    return b.Finish("Triangle");
}

TEST(MeshLibrary, RegisteredMeshesLoadAsAssetsBuiltOnce) {
    engine::MeshLibrary::Register("Tests/Triangle", CountedTriangle);
    const auto first = engine::Assets::Load<Mesh>("Tests/Triangle");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->triangles().size(), 3u);
    EXPECT_EQ(engine::MeshLibrary::Find("Tests/Triangle"), first);
    EXPECT_EQ(s_builds, 1);
    // A name can be registered once, and even the same function does not make a repeat acceptable.
    EXPECT_THROW(engine::MeshLibrary::Register("Tests/Triangle", CountedTriangle), std::logic_error);
    // Find() answers an unknown name with null, while Load() below throws.
    EXPECT_EQ(engine::MeshLibrary::Find("Tests/Square"), nullptr);
    try {
        engine::Assets::Load<Mesh>("Tests/Square");
        FAIL() << "an unknown mesh loaded";
    } catch (const engine::AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("mesh \"Tests/Square\""), std::string::npos) << error.what();
    }
}

}  // namespace
