#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "support/HeadlessFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kSize = 64;

struct Rgb {
    int r, g, b;
};

// Draws small scenes with the real GL back-end in a hidden window. Without an X display it uses
// SDL's off-screen (EGL) driver; where neither gives a GL 3.3 context the tests skip.
class GlRendererTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::platform::WindowOptions options;
        options.width = options.height = kSize;
        options.visible = false;
        options.vsync = false;
        std::string error;
        window = engine::platform::SdlWindow::Open(options, error);
        if (!window) GTEST_SKIP() << error;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        engine::Screen::SetSize(kSize, kSize);

        GameObject* cameraObject = Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -5});
        cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(Color::black());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        engine::Screen::SetSize(1280, 720);
        HeadlessTest::TearDown();
    }

    engine::MeshFilter* Quad(Vector3 position, Color colour, bool transparent) {
        GameObject* go = Create("Quad");
        go->transform().SetPosition(position);
        auto* filter = go->AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(engine::PrimitiveMeshes::Get(engine::PrimitiveType::Quad));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>(colour, transparent, false));
        return filter;
    }

    void Render() {
        Step();
        renderer->RenderFrame(kSize, kSize);
        frame = renderer->ReadLastFrame();
    }

    engine::MeshRenderer* Box(Vector3 position, Vector3 scale, std::shared_ptr<engine::Material> material) {
        GameObject* go = Create("Box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::PrimitiveMeshes::Get(engine::PrimitiveType::Cube));
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Origin bottom-left, as the frame is read back.
    Rgb At(const Vector3& world) const {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    Rgb At(int x, int y) const {
        const std::uint8_t* p =
            frame.rgba.data() + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::platform::SdlWindow> window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    engine::FrameImage frame;
};

TEST_F(GlRendererTest, RedrawsAMeshWhoseVerticesChanged) {
    engine::MeshFilter* filter = Quad({0, 0, 0}, Color::green(), false);
    engine::Mesh& mesh = filter->mesh();
    auto shift = [&](float dx) {
        std::vector<Vector3> moved = engine::PrimitiveMeshes::Get(engine::PrimitiveType::Quad)->vertices();
        for (auto& v : moved) v.x += dx;
        mesh.SetVertices(std::move(moved));
    };
    shift(-1.0f);
    Render();
    EXPECT_GT(At(20, 32).g, 200);
    EXPECT_LT(At(44, 32).g, 20);

    shift(1.0f);
    Render();
    EXPECT_LT(At(20, 32).g, 20);
    EXPECT_GT(At(44, 32).g, 200);
}

TEST_F(GlRendererTest, BlendsTransparentSurfacesFarToNear) {
    // Created near first, so only sorting puts the far one underneath.
    Quad({0, 0, 0}, Color(0, 0, 1, 0.5f), true);
    Quad({0, 0, 1}, Color(1, 0, 0, 0.5f), true);
    Render();
    const Rgb centre = At(32, 32);
    EXPECT_NEAR(centre.b, 128, 4);  // the near blue over (red over black)
    EXPECT_NEAR(centre.r, 64, 4);
}

TEST_F(GlRendererTest, NearerOpaqueSurfacesHideFartherOnes) {
    Quad({0, 0, 1}, Color::red(), false);
    Quad({0, 0, 0}, Color::blue(), false);
    Quad({0, 0, 2}, Color::green(), false);
    Render();
    const Rgb centre = At(32, 32);
    EXPECT_GT(centre.b, 240);
    EXPECT_LT(centre.r + centre.g, 10);
}

// Rounding and the shadow are geometry with fading vertex alpha; drawn for real, the corner shows
// what is behind, the edge is smoothed and the shadow darkens only near the panel.
TEST_F(GlRendererTest, RoundedPanelsShowTheBackgroundInTheirCornersAndCastASoftShadow) {
    engine::Camera::main()->SetBackgroundColor(Color::gray());
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = Create("Panel", canvas);
    panel->AddComponent<engine::RectTransform>()->SetSizeDelta({41, 40});  // its side edges fall mid-pixel
    panel->AddComponent<engine::Image>()->SetCornerRadius(12);
    auto* shadow = panel->AddComponent<engine::Shadow>();
    shadow->SetEffectColor(Color(0, 0, 0, 0.6f));
    shadow->SetEffectDistance({0, -4});
    shadow->SetSoftness(3);
    Render();

    // The background is a vertical gradient: compare with the background on the same row.
    const auto background = [&](int y) { return At(2, y).r; };
    EXPECT_GT(At(32, 32).r, 240) << "the panel";
    EXPECT_NEAR(At(13, 50).r, background(50), 3) << "the rounded-off corner shows the background";
    const int edge = At(11, 32).r;  // the pixel the left edge runs through the middle of
    EXPECT_GT(edge, background(32) + 10);
    EXPECT_LT(edge, 240) << "a smoothed edge, neither background nor panel";
    EXPECT_LT(At(32, 10).r, background(10) - 20) << "the shadow under the panel";
    EXPECT_NEAR(At(32, 2).r, background(2), 3) << "fading out a few pixels further down";
}

}  // namespace

namespace {

int Sum(const Rgb& p) { return p.r + p.g + p.b; }

TEST_F(GlRendererTest, EveryShaderCompilesAsGlsl330CoreAndAsGlslEs300) {
    for (const auto& sources : engine::gl::shaders::kAllPrograms) {
        SCOPED_TRACE(sources.name);
        EXPECT_NO_THROW(engine::gl::GlProgram(sources, engine::gl::ShaderDialect::Glsl330Core));
        // A desktop context takes ES 3.00 shaders where it has ES 3 compatibility (Mesa does).
        if (epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
            EXPECT_NO_THROW(engine::gl::GlProgram(sources, engine::gl::ShaderDialect::GlslEs300));
        }
    }
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "no ES 3 compatibility: ES shaders not checked";
}

// Seen from above, a white floor and a crate standing on it, the sun slanting down towards +z.
class ShadowTest : public GlRendererTest {
protected:
    void SetUp() override {
        GlRendererTest::SetUp();
        if (IsSkipped()) return;
        GameObject* cameraObject = &engine::Camera::main()->gameObject();
        cameraObject->transform().SetPosition({0, 12, 0});
        cameraObject->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        engine::SceneLighting lighting = renderer->lighting();
        lighting.sunDirection = (engine::Quaternion::Euler(50, 0, 0) * Vector3::forward()).normalized();
        lighting.fogStrength = 0.0f;
        renderer->SetLighting(lighting);
        const auto white = std::make_shared<engine::Material>(Color(0.8f, 0.8f, 0.8f));
        Box({0, -0.05f, 0}, {12, 0.1f, 12}, white);
        crate = Box({0, 0.5f, -2}, {1, 1, 1}, white);
    }
    // The middle of the crate's shadow on the floor: it runs from the crate's side facing +z (z = -1.5)
    // to where the sun's rays over its top edge meet the floor.
    Vector3 ShadowCentre() const {
        const Vector3 sun = renderer->lighting().sunDirection;
        return {0, 0, -1.5f + 0.5f * (sun.z / -sun.y)};
    }
    engine::MeshRenderer* crate = nullptr;
};

TEST_F(ShadowTest, ACrateShadesTheFloorBesideItDownTheSunAndOnlyThere) {
    Render();
    const int shaded = Sum(At(ShadowCentre()));
    const int sunny = Sum(At(Vector3(0, 0, -2) - (ShadowCentre() - Vector3(0, 0, -2))));
    EXPECT_LT(shaded * 10, sunny * 7) << "shaded " << shaded << " sunny " << sunny;
    // No shadow falls where nothing stands between the floor and the sun, and the lit floor is
    // even (no self-shadowing stripes).
    int lowest = 765, highest = 0;
    for (const Vector3 p :
         {Vector3(3, 0, 3), Vector3(-3, 0, 3), Vector3(3, 0, -4), Vector3(-3, 0, -4), Vector3(2.5f, 0, 0.5f)}) {
        lowest = std::min(lowest, Sum(At(p)));
        highest = std::max(highest, Sum(At(p)));
    }
    EXPECT_LE(highest - lowest, 12);
    EXPECT_NEAR(lowest, sunny, 12);

    // The shadow starts at the crate's foot: no gap of light between them.
    const int atFoot = Sum(At(Vector3(0, 0, -1.5f + 0.08f)));
    EXPECT_LT(atFoot * 10, sunny * 7) << "at the foot " << atFoot;

    crate->SetEnabled(false);
    Render();
    EXPECT_NEAR(Sum(At(ShadowCentre())), sunny, 12) << "the shadow goes with its caster";
}

TEST_F(ShadowTest, DrawsRepeatedMeshesInstancedWhateverTheirNumber) {
    const auto red = std::make_shared<engine::Material>(Color::red());
    const auto blue = std::make_shared<engine::Material>(Color::blue());
    for (int i = 0; i < 200; ++i)
        Box({static_cast<float>(i % 20) * 0.5f - 5.0f, 0.2f, static_cast<float>(i / 20) * 0.5f - 2.5f},
            {0.2f, 0.2f, 0.2f}, i % 2 ? red : blue);
    Render();
    // The floor and crate's material and the cubes' two: three runs of the cube mesh; in the shadow
    // pass one.
    EXPECT_EQ(renderer->drawCalls().meshes, 3);
    EXPECT_EQ(renderer->drawCalls().shadow, 1);
}

TEST_F(GlRendererTest, DrawsMultisampledWhereTheDriverOffersIt) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most < 4) GTEST_SKIP() << "the driver offers " << most << " samples";
    // A white square turned on black: its slanted edges are smoothed into greys.
    Quad({0, 0, 0}, Color::white(), false)->transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));
    Render();
    EXPECT_EQ(renderer->samples(), 4);
    int greys = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) greys += At(x, y).r > 30 && At(x, y).r < 225;
    EXPECT_GT(greys, 10);  // none at all without multisampling
}

}  // namespace
