// The prison's dressing: cell bars, barred doors, keys, the finish line's chevrons and checkered
// band, the exit gate. Built in metres (their objects are not scaled); vertex colours carry the
// detail and the material tints the whole, so a door takes the colour of the keys.

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr float kWallHeight = 1.6f;  // as the stage generator builds walls
constexpr int kBarSegments = 8;

constexpr Color kConcrete{0.7f, 0.7f, 0.68f, 1.0f};
constexpr Color kSteel{0.34f, 0.37f, 0.42f, 1.0f};
constexpr Color kHazard{0.98f, 0.8f, 0.12f, 1.0f};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Color kLamp{0.3f, 1.0f, 0.45f, 1.0f};
constexpr Color kLock{0.45f, 0.45f, 0.45f, 1.0f};
constexpr Color kBars{0.8f, 0.8f, 0.8f, 1.0f};

void Box(MeshBuilder& b, const Vector3& centre, const Vector3& size, const Color& colour) {
    b.Place(Matrix4x4::TRS(centre, Quaternion::identity(), size), colour);
    b.Cube();
}

// An upright round bar from `bottom` to `top` at (x, z).
void Bar(MeshBuilder& b, float x, float z, float bottom, float top, float radius, const Color& colour) {
    b.Place(Matrix4x4::TRS({x, (bottom + top) * 0.5f, z}, Quaternion::identity(),
                           {radius * 2.0f, (top - bottom) * 0.5f, radius * 2.0f}),
            colour);
    b.Cylinder(kBarSegments);
}

// One cell of a barred wall, 1 m along x and 1 m deep: a kerb, a lintel and five bars between.
engine::Mesh CellBars() {
    MeshBuilder b;
    constexpr float rail = 0.14f;
    Box(b, {0.0f, rail * 0.5f, 0.0f}, {1.0f, rail, 1.0f}, kConcrete);
    Box(b, {0.0f, kWallHeight - rail * 0.5f, 0.0f}, {1.0f, rail, 1.0f}, kConcrete);
    for (int i = 0; i < 5; ++i)
        Bar(b, -0.4f + 0.2f * static_cast<float>(i), 0.0f, rail, kWallHeight - rail, 0.035f, kSteel);
    Box(b, {0.0f, kWallHeight * 0.55f, 0.0f}, {1.0f, 0.05f, 0.07f}, kSteel);
    return b.Finish("Meshes/Prison/CellBars");
}

// The swinging panel of a locked door, 1.5 wide, 2.2 high and 0.2 thick, centred: a frame, a
// middle rail, bars and a lock box at the free edge.
engine::Mesh BarredDoor() {
    MeshBuilder b;
    constexpr float width = 1.5f, height = 2.2f, depth = 0.12f, stile = 0.1f;
    for (const float side : {-1.0f, 1.0f})
        Box(b, {side * (width - stile) * 0.5f, 0.0f, 0.0f}, {stile, height, depth}, Color::white());
    for (const float y : {-(height - stile) * 0.5f, (height - stile) * 0.5f, -0.25f})
        Box(b, {0.0f, y, 0.0f}, {width, stile, depth}, Color::white());
    for (int i = 0; i < 6; ++i) {
        const float x = -0.55f + 0.22f * static_cast<float>(i);
        Bar(b, x, 0.0f, -height * 0.5f + stile, height * 0.5f - stile, 0.03f, kBars);
    }
    Box(b, {0.52f, -0.05f, 0.0f}, {0.18f, 0.26f, 0.2f}, kLock);
    return b.Finish("Meshes/Prison/BarredDoor");
}

// A key standing up: a round bow on top, a shaft down and two teeth, facing ±z.
engine::Mesh Key() {
    MeshBuilder b;
    constexpr int around = 14, sides = 6;
    constexpr float ring = 0.12f, thickness = 0.04f, bowY = 0.18f;
    for (int i = 0; i <= around; ++i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / around;
        const Vector3 out(std::cos(a), std::sin(a), 0.0f);
        for (int j = 0; j <= sides; ++j) {
            const float s = 2.0f * engine::Mathf::PI * static_cast<float>(j) / sides;
            const Vector3 normal = out * std::cos(s) + Vector3(0.0f, 0.0f, std::sin(s));
            b.Vertex(Vector3(0.0f, bowY, 0.0f) + out * ring + normal * thickness, normal);
        }
    }
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = i * (sides + 1) + j, next = a + sides + 1;
            b.Quad(a, a + 1, next + 1, next);
        }
    Box(b, {0.0f, -0.12f, 0.0f}, {0.06f, 0.42f, 0.05f}, Color::white());
    Box(b, {0.06f, -0.28f, 0.0f}, {0.1f, 0.05f, 0.05f}, Color::white());
    Box(b, {0.05f, -0.18f, 0.0f}, {0.08f, 0.05f, 0.05f}, Color::white());
    return b.Finish("Meshes/Prison/Key");
}

// A flat arrowhead on the floor pointing along +z, 0.7 wide.
engine::Mesh Chevron() {
    MeshBuilder b;
    b.SetColor(kHazard);
    constexpr float half = 0.35f, reach = 0.35f, stroke = 0.16f, y = 0.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const int a = b.Vertex({side * half, y, -reach * 0.5f}, Vector3::up());
        const int c = b.Vertex({0.0f, y, reach * 0.5f}, Vector3::up());
        const int d = b.Vertex({0.0f, y, reach * 0.5f - stroke}, Vector3::up());
        const int e = b.Vertex({side * half, y, -reach * 0.5f - stroke}, Vector3::up());
        b.Quad(a, c, d, e);
    }
    return b.Finish("Meshes/Prison/Chevron");
}

// The finish line: a band 12 m across and 0.6 m deep of yellow and black squares.
engine::Mesh FinishBand() {
    MeshBuilder b;
    constexpr float square = 0.3f, width = 12.0f;
    constexpr int across = static_cast<int>(width / square), rows = 2;
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < across; ++i) {
            const float x = -width * 0.5f + square * (static_cast<float>(i) + 0.5f);
            const float z = square * (static_cast<float>(row) - 0.5f);
            Box(b, {x, 0.0f, z}, {square, 0.02f, square}, (i + row) % 2 == 0 ? kHazard : kDark);
        }
    return b.Finish("Meshes/Prison/FinishBand");
}

// One metre of the exit gate's beam, striped yellow and black.
engine::Mesh GateBeam() {
    MeshBuilder b;
    Box(b, {-0.25f, 0.0f, 0.0f}, {0.5f, 0.3f, 0.3f}, kHazard);
    Box(b, {0.25f, 0.0f, 0.0f}, {0.5f, 0.3f, 0.3f}, kDark);
    return b.Finish("Meshes/Prison/GateBeam");
}

// A post of the exit gate, standing on the floor, with a green lamp on top.
engine::Mesh GatePost() {
    MeshBuilder b;
    constexpr float height = 2.9f;
    b.Place(Matrix4x4::TRS({0.0f, height * 0.5f, 0.0f}, Quaternion::identity(), {0.36f, height, 0.36f}), kSteel);
    b.RoundedCube(0.15f, 2);
    b.Place(Matrix4x4::TRS({0.0f, height + 0.12f, 0.0f}, Quaternion::identity(), {0.26f, 0.26f, 0.26f}), kLamp);
    b.Sphere(10, 6);
    return b.Finish("Meshes/Prison/GatePost");
}

}  // namespace

ENGINE_REGISTER_MESH("Meshes/Prison/CellBars", CellBars);
ENGINE_REGISTER_MESH("Meshes/Prison/BarredDoor", BarredDoor);
ENGINE_REGISTER_MESH("Meshes/Prison/Key", Key);
ENGINE_REGISTER_MESH("Meshes/Prison/Chevron", Chevron);
ENGINE_REGISTER_MESH("Meshes/Prison/FinishBand", FinishBand);
ENGINE_REGISTER_MESH("Meshes/Prison/GateBeam", GateBeam);
ENGINE_REGISTER_MESH("Meshes/Prison/GatePost", GatePost);
