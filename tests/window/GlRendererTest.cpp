#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/gl/GlRenderer.h"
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
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>(colour, transparent, false));
        return filter;
    }

    void Render() {
        Step();
        renderer->RenderFrame(kSize, kSize);
        frame = renderer->ReadLastFrame();
    }

    // Origin bottom-left, as the frame is read back.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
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

    const Rgb background = At(2, 62);
    EXPECT_GT(At(32, 32).r, 240) << "the panel";
    EXPECT_NEAR(At(13, 50).r, background.r, 3) << "the rounded-off corner shows the background";
    const int edge = At(11, 32).r;  // the pixel the left edge runs through the middle of
    EXPECT_GT(edge, background.r + 10);
    EXPECT_LT(edge, 240) << "a smoothed edge, neither background nor panel";
    EXPECT_LT(At(32, 10).r, background.r - 20) << "the shadow under the panel";
    EXPECT_NEAR(At(32, 2).r, background.r, 3) << "fading out a few pixels further down";
}

}  // namespace
