/*
 * Checks how a scene becomes one frame's draw list: which meshes are drawn as opaque, transparent
 * or shadow casters, in what order, and where lines, particles and canvases sit in the shared
 * geometry. A test creates its objects, calls Build() to step the engine and fill the list, then
 * inspects the result. Camera, builder and list are fixture members, so a second Build() in one
 * test refills the same list, and references from the first show the new contents. Tests of text
 * skip themselves when the machine lacks the font they need.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/HeadlessFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture with an 800 x 600 screen and one main camera in its default pose. The tests rely on that
// camera looking along +z from the origin, so a quad's z is also its view depth.
class DrawListBuilderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Expected pixel values come from this size: 480 is 0.8 of 600, and 395 is half of 800
        // less half of a 10 pixel image.
        engine::Screen::SetSize(800, 600);
        GameObject* cameraObject = Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
    }

    // Quads given the same pointer share one material, which is what lets a test ask whether they
    // end up next to each other. The renderer is returned so that a test can disable it or reach
    // its object.
    engine::MeshRenderer* Quad(const std::string& name, Vector3 position,
                               std::shared_ptr<const engine::Material> material) {
        GameObject* go = Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::PrimitiveMeshes::Get(engine::PrimitiveType::Quad));
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Passing a parent makes this a nested canvas. No render mode is set, and the tests find these
    // canvases among the screen canvases, so they depend on screen space being the default.
    engine::Canvas* ScreenCanvas(int sortingOrder, GameObject* parent = nullptr) {
        GameObject* go = Create("Canvas", parent);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // The image becomes a child of the canvas's object and, with its anchors left alone, sits in
    // the middle of it.
    void AddImage(engine::Canvas* canvas, Color colour) {
        GameObject* go = Create("Image", &canvas->gameObject());
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({10, 10});
        go->AddComponent<engine::Image>()->SetColor(colour);
    }

    // Returns a reference to the fixture's list, not a copy, so a later call changes what an
    // earlier caller sees. The step must come before the build, or the geometry would be made from
    // rectangles that are not laid out yet.
    const engine::FrameDrawList& Build() {
        Step();  // lays canvases out
        builder.Build(list);
        return list;
    }

    // Colour of the first vertex of a canvas's first command.
    Color FirstColour(const engine::CanvasDraw& canvas) const {
        // A canvas holds indices into the geometry shared by the whole frame: firstCommand picks
        // the command, and its firstVertex picks the vertex. The canvas must have at least one
        // command of its own.
        const auto& command = list.geometry.commands()[canvas.firstCommand];
        return list.geometry.vertices()[command.firstVertex].color;
    }

    // Not owned here; the component belongs to its game object.
    engine::Camera* camera = nullptr;
    engine::DrawListBuilder builder;
    // FirstColour() reads this too, so its answers hold for the latest build.
    engine::FrameDrawList list;
};

TEST_F(DrawListBuilderTest, SplitsOpaqueFromTransparentAndSortsTransparentFarToNear) {
    // The second argument is what makes the material transparent.
    auto glass = std::make_shared<engine::Material>(Color(0, 1, 0, 0.5f), true);
    auto solid = std::make_shared<engine::Material>(Color::red());
    // Created at depths 2, 8, 5, so neither creation order nor its reverse gives the expected 8,
    // 5, 2.
    Quad("near", {0, 0, 2}, glass);
    Quad("far", {0, 0, 8}, glass);
    Quad("middle", {0, 0, 5}, glass);
    Quad("solid", {0, 0, 3}, solid);

    const auto& out = Build();
    ASSERT_EQ(out.opaque.size(), 1u);
    EXPECT_EQ(out.opaque[0].color, Color::red());
    ASSERT_EQ(out.transparent.size(), 3u);
    // Blending needs the farthest first, since each nearer pane is laid over what is already
    // drawn.
    EXPECT_FLOAT_EQ(out.transparent[0].viewDepth, 8.0f);
    EXPECT_FLOAT_EQ(out.transparent[1].viewDepth, 5.0f);
    EXPECT_FLOAT_EQ(out.transparent[2].viewDepth, 2.0f);
}

TEST_F(DrawListBuilderTest, OpaqueDrawsOfOneMaterialAreAdjacent) {
    auto a = std::make_shared<engine::Material>(Color::red());
    auto b = std::make_shared<engine::Material>(Color::blue());
    // Materials alternate b, a, b, a, b, a at x from -1.25 to 1.25, all within the view at depth
    // 4. In creation order the material would change five times; grouped, it changes once.
    for (int i = 0; i < 6; ++i) Quad("q", {static_cast<float>(i) * 0.5f - 1.25f, 0, 4}, i % 2 ? a : b);

    const auto& out = Build();
    ASSERT_EQ(out.opaque.size(), 6u);
    int changes = 0;
    for (std::size_t i = 1; i < out.opaque.size(); ++i) changes += out.opaque[i].material != out.opaque[i - 1].material;
    EXPECT_EQ(changes, 1);
}

TEST_F(DrawListBuilderTest, LeavesOutWhatIsNotShown) {
    auto solid = std::make_shared<engine::Material>(Color::white());
    Quad("shown", {0, 0, 4}, solid);
    // Three ways of not being shown: an inactive object here, then a disabled renderer on an
    // active object, then a renderer that has no mesh.
    Quad("inactive", {0, 0, 4}, solid)->gameObject().SetActive(false);
    Quad("disabled", {0, 0, 4}, solid)->SetEnabled(false);
    Create("no mesh")->AddComponent<engine::MeshRenderer>();

    const auto& out = Build();
    ASSERT_EQ(out.opaque.size(), 1u);
    EXPECT_EQ(out.opaque[0].model.GetPosition(), Vector3(0, 0, 4));
}

TEST_F(DrawListBuilderTest, LeavesOutMeshesWhollyOutsideTheView) {
    auto solid = std::make_shared<engine::Material>(Color::white());
    // These three miss the view altogether: one is behind the camera, one is at x -40 where the
    // view is under 4 units to each side, and one is past the far plane.
    Quad("behind", {0, 0, -3}, solid);
    Quad("far left", {-40, 0, 5}, solid);
    Quad("beyond the far plane", {0, 0, 2000}, solid);
    // It spans x -4 to -3, so the edge near -3.85 cuts through it and it must stay.
    Quad("straddling the left edge", {-3.5f, 0, 5}, solid);  // the view is about ±3.85 wide there
    // At 20 units wide it reaches from x -22 to -2 and so into the view, although its centre is
    // far outside. A test of the centre alone would drop it.
    engine::MeshRenderer* large = Quad("large, centred off screen", {-12, 0, 5}, solid);
    large->transform().SetLocalScale({20, 20, 1});

    const auto& out = Build();
    ASSERT_EQ(out.opaque.size(), 2u);
    // Both quads that should remain lie at z 5, which rules out the ones at -3 and 2000.
    for (const auto& draw : out.opaque) EXPECT_FLOAT_EQ(draw.model.GetPosition().z, 5.0f);
}

TEST_F(DrawListBuilderTest, UsesTheCameraRectangleAndBackground) {
    // The rectangle is in fractions of the screen: y 0.1 of 600 is 60 pixels, height 0.8 of 600 is
    // 480, and width 1.0 is the full 800.
    camera->SetRect({0.0f, 0.1f, 1.0f, 0.8f});
    camera->SetBackgroundColor(Color(0.2f, 0.3f, 0.4f));

    const auto& out = Build();
    ASSERT_TRUE(out.hasCamera);
    EXPECT_FLOAT_EQ(out.viewportPixels.y, 60.0f);
    EXPECT_FLOAT_EQ(out.viewportPixels.height, 480.0f);
    EXPECT_FLOAT_EQ(out.viewportPixels.width, 800.0f);
    EXPECT_EQ(out.background, Color(0.2f, 0.3f, 0.4f));
}

TEST_F(DrawListBuilderTest, WithoutACameraOnlyScreenCanvasesAreDrawn) {
    camera->gameObject().SetActive(false);
    // Placed where the camera would see it, so that an empty opaque list can only come from the
    // missing camera.
    Quad("mesh", {0, 0, 4}, std::make_shared<engine::Material>());
    AddImage(ScreenCanvas(0), Color::red());

    const auto& out = Build();
    EXPECT_FALSE(out.hasCamera);
    EXPECT_TRUE(out.opaque.empty());
    EXPECT_EQ(out.screenCanvases.size(), 1u);
}

TEST_F(DrawListBuilderTest, ScreenCanvasesFollowSortingOrderAndNestedOnesAreDrawnOnce) {
    engine::Canvas* front = ScreenCanvas(5);
    AddImage(front, Color::red());
    engine::Canvas* back = ScreenCanvas(1);
    AddImage(back, Color::blue());
    // Nested in the canvas of order 5, yet its own order of -1 counts for the whole screen: it
    // comes before both others, giving green, blue, red.
    engine::Canvas* nested = ScreenCanvas(-1, &front->gameObject());
    AddImage(nested, Color::green());

    const auto& out = Build();
    ASSERT_EQ(out.screenCanvases.size(), 3u);
    EXPECT_EQ(FirstColour(out.screenCanvases[0]), Color::green());
    EXPECT_EQ(FirstColour(out.screenCanvases[1]), Color::blue());
    EXPECT_EQ(FirstColour(out.screenCanvases[2]), Color::red());
    // One image is two triangles, or six vertices. If the front canvas also drew its nested child
    // there would be 24 vertices and not 18.
    EXPECT_EQ(out.geometry.vertices().size(), 3u * 6u);  // three quads, none twice
}

TEST_F(DrawListBuilderTest, WorldCanvasesAreDrawnFarToNearAndOnlyWithACamera) {
    // One object carries the rectangle, the canvas and the image. In world space the size is in
    // world units, so this is a 1 x 1 panel at depth z.
    auto worldCanvas = [&](float z, Color colour) {
        GameObject* go = Create("World Canvas");
        go->transform().SetPosition({0, 0, z});
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({1, 1});
        go->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
        go->AddComponent<engine::Image>()->SetColor(colour);
    };
    // The nearer one is created first, so creation order would give the wrong result.
    worldCanvas(3, Color::red());
    worldCanvas(9, Color::blue());

    const auto& out = Build();
    ASSERT_EQ(out.worldCanvases.size(), 2u);
    EXPECT_EQ(FirstColour(out.worldCanvases[0]), Color::blue());
    EXPECT_EQ(FirstColour(out.worldCanvases[1]), Color::red());
    EXPECT_TRUE(out.screenCanvases.empty());

    // The next Build() refills the list that `out` refers to, so the checks on the first frame
    // have to stand above this line.
    camera->SetEnabled(false);
    EXPECT_TRUE(Build().worldCanvases.empty());
}

TEST_F(DrawListBuilderTest, WorldCanvasTextIsBakedForTheSizeItHasOnScreen) {
    // Baking needs a real font, so without one there is nothing to measure.
    if (!engine::FontLibrary::Atlas(16)) GTEST_SKIP() << "no UI font on this machine";
    GameObject* go = Create("World Canvas");
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({2, 1});
    go->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("+1");
    // One world unit tall, so the height in pixels depends on the distance alone.
    text->SetFontSize(1);
    // A 60 degree view on a 600 pixel tall screen: one unit at distance d covers 600 / (2 d tan 30) pixels.
    auto bakedHeight = [&](float distance) {
        go->transform().SetPosition({0, 0, distance});
        const auto& out = Build();
        for (const auto& command : out.geometry.commands())
            if (command.texture.kind == engine::UiTexture::Kind::Font) return command.texture.font->pixelHeight();
        return 0;
    };
    // 600 / (2 x 13 x 0.577) is 39.97, which is baked at 40.
    EXPECT_EQ(bakedHeight(13.0f), 40) << "40 pixels on screen";
    EXPECT_EQ(bakedHeight(6.5f), 80) << "twice as near, twice as tall";
    // At this distance the text is only about 1.04 pixels tall, so the lower limit of 8 decides.
    EXPECT_EQ(bakedHeight(500.0f), 8) << "never below the smallest readable bake";
}

TEST_F(DrawListBuilderTest, BoldTextIsDrawnFromTheBoldFace) {
    if (engine::FontLibrary::FindDefaultFont(engine::FontStyle::Bold).empty()) GTEST_SKIP() << "no bold UI font";
    engine::Canvas* canvas = ScreenCanvas(0);
    // The two labels differ in weight alone, so a different atlas can only come from SetBold().
    auto addText = [&](bool bold) {
        GameObject* go = Create("Label", &canvas->gameObject());
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 40});
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("Level 1");
        text->SetFontSize(30);
        text->SetBold(bold);
    };
    addText(false);
    addText(true);
    std::vector<const engine::FontAtlas*> fonts;
    // Build() returns a reference to a fixture member, so the commands looped over outlive this
    // expression.
    for (const auto& command : Build().geometry.commands())
        if (command.texture.kind == engine::UiTexture::Kind::Font) fonts.push_back(command.texture.font);
    ASSERT_EQ(fonts.size(), 2u);
    // Atlases are compared by address, so this also relies on the library handing back the same
    // atlas whenever size and style are the same.
    EXPECT_EQ(fonts[0], engine::FontLibrary::Atlas(30));
    EXPECT_EQ(fonts[1], engine::FontLibrary::Atlas(30, engine::FontStyle::Bold));
    EXPECT_NE(fonts[0], fonts[1]);
    // Bold must change the face and leave the size as it was.
    EXPECT_EQ(fonts[0]->pixelHeight(), fonts[1]->pixelHeight());
}

TEST_F(DrawListBuilderTest, ImagesAreInScreenPixels) {
    engine::Canvas* canvas = ScreenCanvas(0);
    AddImage(canvas, Color::white());

    const auto& out = Build();
    ASSERT_EQ(out.screenCanvases.size(), 1u);
    // The extremes start beyond any screen coordinate, so the first vertex replaces all of them.
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    for (const auto& v : out.geometry.vertices()) {
        xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
        yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
    }
    // The screen's centre is (400, 300), and a 10 x 10 image reaches 5 pixels from it each way.
    EXPECT_FLOAT_EQ(xMin, 395.0f);
    EXPECT_FLOAT_EQ(xMax, 405.0f);
    EXPECT_FLOAT_EQ(yMin, 295.0f);
    EXPECT_FLOAT_EQ(yMax, 305.0f);
}

TEST_F(DrawListBuilderTest, LinesComeFirstInTheGeometryTintedByTheirMaterial) {
    // The image is created before the line, so the line's first place in the geometry does not
    // come from creation order.
    AddImage(ScreenCanvas(0), Color::white());
    auto* line = Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    // White at both ends leaves the material's colour unchanged when the two are combined.
    line->SetStartColor(Color::white());
    line->SetEndColor(Color::white());
    line->SetSharedMaterial(std::make_shared<engine::Material>(Color(1, 0.5f, 0, 1)));

    const auto& out = Build();
    // The count tells how many commands at the start belong to lines. With one, command 0 is the
    // line's and the canvas begins at command 1.
    ASSERT_EQ(out.lineCommandCount, 1u);
    const auto& command = out.geometry.commands()[0];
    EXPECT_EQ(command.vertexCount, 2u * 2u * 3u);  // two segments of two triangles
    EXPECT_EQ(out.geometry.vertices()[command.firstVertex].color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(out.screenCanvases[0].firstCommand, 1u);
}

TEST_F(DrawListBuilderTest, ParticlesAreDrawnWithTheLinesFacingTheCamera) {
    // The camera is turned about two axes, so particles lined up with the world axes would not
    // pass.
    camera->transform().SetRotation(engine::Quaternion::Euler({30, 40, 0}));
    auto* sparks = Create("Sparks")->AddComponent<engine::ParticleSystem>();
    // Five units straight ahead of the turned camera, so the particles are in view.
    sparks->transform().SetPosition(camera->transform().position() + camera->transform().forward() * 5.0f);
    sparks->SetSharedMaterial(std::make_shared<engine::Material>(Color(1, 0.5f, 0, 1)));
    sparks->Emit(2);

    const auto& out = Build();
    ASSERT_EQ(out.lineCommandCount, 1u);
    const auto& command = out.geometry.commands()[0];
    EXPECT_EQ(command.vertexCount, 2u * 4u * 3u) << "a hexagon of four triangles per particle";
    const Vector3 forward = camera->transform().forward();
    // A particle takes 4 x 3 = 12 vertices, so the loop visits the first triangle of each, at i =
    // 0 and 12. Two edges perpendicular to the view direction put the whole triangle across the
    // view.
    for (std::size_t i = 0; i < command.vertexCount; i += 6 * 2) {
        const auto& v = out.geometry.vertices();
        // Two edges of each particle's first triangle lie across the view.
        EXPECT_NEAR(Vector3::Dot(v[i + 1].position - v[i].position, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(v[i + 2].position - v[i].position, forward), 0.0f, 1e-4f);
    }
}

}  // namespace

namespace {

TEST_F(DrawListBuilderTest, EveryLitOpaqueMeshCastsAShadowEvenOutsideTheView) {
    auto solid = std::make_shared<engine::Material>(Color::white());
    auto glass = std::make_shared<engine::Material>(Color(0, 1, 0, 0.5f), true);
    // The third argument turns lighting off. The marker is still drawn as opaque but must cast no
    // shadow.
    auto unlit = std::make_shared<engine::Material>(Color::white(), false, false);
    Quad("shown", {0, 0, 4}, solid);
    // Outside the view, yet its shadow could fall inside it, so it has to be a caster without
    // being drawn. Its y of 2 also sets the top of the caster box.
    Quad("off to the left", {-40, 2, 5}, solid);
    Quad("glass", {0, 0, 3}, glass);
    Quad("unlit marker", {0, 0, 3}, unlit);
    auto floor = std::make_shared<engine::Material>(Color::white());
    // The material can opt out of casting while its mesh is drawn as usual.
    floor->SetCastShadows(false);
    Quad("floor", {0, -1, 4}, floor);

    const auto& out = Build();
    // Drawn as opaque are "shown", the unlit marker and the floor; the casters are "shown" and the
    // quad off to the left.
    EXPECT_EQ(out.opaque.size(), 3u);
    ASSERT_EQ(out.shadowCasters.size(), 2u);
    // The box around the casters reaches the one outside the view (a quad is 1 x 1, facing z).
    EXPECT_FLOAT_EQ(out.casterBounds.min.x, -40.5f);
    // The right side comes from "shown" (0 + 0.5) and the top from the quad on the left (2 + 0.5).
    // Quads have no depth, so z runs exactly from 4 to 5.
    EXPECT_FLOAT_EQ(out.casterBounds.max.x, 0.5f);
    EXPECT_FLOAT_EQ(out.casterBounds.max.y, 2.5f);
    EXPECT_FLOAT_EQ(out.casterBounds.min.z, 4.0f);
    EXPECT_FLOAT_EQ(out.casterBounds.max.z, 5.0f);

    std::vector<float> instances;
    // Three opaque draws, one transparent and two casters make six instances in one flat array. A
    // drawn caster is packed twice, once for each list it is in.
    engine::PackInstances(out, instances);
    ASSERT_EQ(instances.size(),
              (out.opaque.size() + out.transparent.size() + out.shadowCasters.size()) * engine::kInstanceFloats);
    // Each instance starts with its model matrix; the casters come last.
    const float* lastCaster = instances.data() + instances.size() - engine::kInstanceFloats;
    // With the matrix stored column by column, elements 12 to 14 are its translation.
    EXPECT_EQ(Vector3(lastCaster[12], lastCaster[13], lastCaster[14]), out.shadowCasters.back().model.GetPosition());
}

// Both values are read from the draw entry itself and not through its material: 2.5 set on the
// material must arrive as 2.5 in the draw.
TEST_F(DrawListBuilderTest, DrawsCarryTheirMaterialsTexture) {
    auto tiled = std::make_shared<engine::Material>(Color::white());
    tiled->SetTexture(engine::ProceduralTexture::FloorTiles);
    tiled->SetTextureScale(2.5f);
    Quad("floor", {0, 0, 4}, tiled);

    const auto& out = Build();
    ASSERT_EQ(out.opaque.size(), 1u);
    EXPECT_EQ(out.opaque[0].texture, engine::ProceduralTexture::FloorTiles);
    EXPECT_FLOAT_EQ(out.opaque[0].textureScale, 2.5f);
}

}  // namespace
