// A frame of the render test scene scaled up: 1000 mesh renderers, 20 fans of 100 triangles
// rebuilt every frame (vision cones), 50 UI elements, drawn at 1280x720 in a hidden window.
// Time is wall time; CPU is the whole process's, over all threads (a software rasteriser's worker
// threads included); `draw_calls` counts the GL draws of one frame, split into the shadow pass,
// the meshes in view and the flat passes (background, lines, UI).
// Needs a display (under CI: xvfb-run -a); without one it reports the reason and measures nothing.
// BM_GatherScaledTestScene is the engine's own share of a frame: gathering the draw list from the
// scene and packing the instance data, no GL.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMeshes = 1000;
constexpr int kFans = 20;
constexpr int kFanTriangles = 100;
constexpr int kUiElements = 50;

using engine::Color;
using engine::GameObject;
using engine::Vector3;

std::vector<std::shared_ptr<const engine::Material>> Materials() {
    return {std::make_shared<engine::Material>(Color(0.85f, 0.2f, 0.1f)),
            std::make_shared<engine::Material>(Color(0.1f, 0.15f, 0.35f)),
            std::make_shared<engine::Material>(Color(0.9f, 0.75f, 0.1f)),
            std::make_shared<engine::Material>(Color(0.5f, 0.3f, 0.1f)),
            std::make_shared<engine::Material>(Color(0.5f, 0.5f, 0.5f, 0.5f), true)};
}

// A flat fan in the x-z plane, opening `degrees` wide, as a guard's cone is drawn.
void BuildFan(engine::Mesh& mesh, float degrees, float radius) {
    std::vector<Vector3> vertices{Vector3::zero()};
    std::vector<int> triangles;
    for (int i = 0; i <= kFanTriangles; ++i) {
        const float a = (-degrees * 0.5f + degrees * static_cast<float>(i) / kFanTriangles) * 3.14159265f / 180.0f;
        vertices.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
        if (i > 0) triangles.insert(triangles.end(), {0, i, i + 1});
    }
    mesh.SetTriangles({});
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
}

struct Scene {
    std::vector<engine::MeshFilter*> fans;
};

// Every `sphereEvery`-th renderer (none for 0) draws a sphere (768 triangles) instead of a cube (12).
// Cubes alone are the test scene scaled up; spheres show how far the software rasteriser's vertex
// work weighs.
Scene BuildScene(int sphereEvery) {
    Scene scene;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 25, -30});
    cameraObject->transform().LookAt(Vector3(0, 0, 10));
    cameraObject->AddComponent<engine::Camera>()->SetRect({0.0f, 0.1f, 1.0f, 0.8f});

    const auto materials = Materials();
    const auto cube = engine::PrimitiveMeshes::Get(engine::PrimitiveType::Cube);
    const auto sphere = engine::PrimitiveMeshes::Get(engine::PrimitiveType::Sphere);
    for (int i = 0; i < kMeshes; ++i) {
        GameObject* go = GameObject::Create("part");
        go->transform().SetPosition({static_cast<float>(i % 40) - 20.0f, 0.0f, static_cast<float>(i / 40) * 1.5f});
        const bool isSphere = sphereEvery > 0 && i % sphereEvery == 0;
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(isSphere ? sphere : cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            materials[static_cast<std::size_t>(i) % materials.size()]);
    }
    const auto coneMaterial = std::make_shared<engine::Material>(Color(1.0f, 0.9f, 0.3f, 0.35f), true, false);
    for (int i = 0; i < kFans; ++i) {
        GameObject* go = GameObject::Create("cone");
        go->transform().SetPosition({static_cast<float>(i % 5) * 8.0f - 16.0f, 0.6f, static_cast<float>(i / 5) * 9.0f});
        auto* filter = go->AddComponent<engine::MeshFilter>();
        BuildFan(filter->mesh(), 60.0f, 5.0f);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(coneMaterial);
        scene.fans.push_back(filter);
    }

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < kUiElements; ++i) {
        GameObject* element = GameObject::Create("element", &canvas->transform());
        auto* rect = element->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({110, 40});
        rect->SetAnchoredPosition(
            {static_cast<float>(i % 10) * 120.0f - 540.0f, static_cast<float>(i / 10) * 50.0f - 100.0f});
        if (i % 2) {
            auto* text = element->AddComponent<engine::Text>();
            text->SetText("Level " + std::to_string(i));
            text->SetFontSize(24);
        } else {
            auto* image = element->AddComponent<engine::Image>();
            image->SetColor(Color(0.1f, 0.2f, 0.7f, 0.8f));
            image->SetType(engine::Image::Type::Filled);
            image->SetFillMethod(engine::Image::FillMethod::Radial360);
            image->SetFillAmount(0.6f);
        }
    }
    return scene;
}

void BM_RenderScaledTestScene(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.visible = false;
    std::string error;
    auto window = engine::platform::SdlWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(("no display to render to: " + error).c_str());
        return;
    }
    engine::ResetEngine();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::gl::GlRenderer renderer;
    engine::PlayerLoop::SetSystem(engine::FrameStage::Render, [&renderer] {
        renderer.RenderFrame(kWidth, kHeight);
        glFinish();  // the software rasteriser's work belongs to the frame
    });
    Scene scene = BuildScene(static_cast<int>(state.range(0)));
    engine::PlayerLoop::Frame(1.0f / 60.0f);  // first frame: uploads and Start

    int frame = 0;
    for (auto _ : state) {
        const float sweep = 50.0f + 20.0f * std::sin(static_cast<float>(++frame) * 0.1f);
        for (engine::MeshFilter* fan : scene.fans) BuildFan(fan->mesh(), sweep, 5.0f);
        engine::PlayerLoop::Frame(1.0f / 60.0f);
    }
    state.counters["draw_calls"] = renderer.drawCalls().total();
    state.counters["shadow_draws"] = renderer.drawCalls().shadow;
    state.counters["mesh_draws"] = renderer.drawCalls().meshes;  // the 1000 parts and the 20 cones
    state.counters["flat_draws"] = renderer.drawCalls().flat;
    state.counters["samples"] = renderer.samples();
    state.SetLabel("per frame at 1280x720");
    engine::PlayerLoop::SetSystem(engine::FrameStage::Render, nullptr);
    engine::ResetEngine();
}
BENCHMARK(BM_RenderScaledTestScene)
    ->ArgName("sphereEvery")
    ->Arg(0)
    ->Arg(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GatherScaledTestScene(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::ResetEngine();
    engine::Screen::SetSize(kWidth, kHeight);
    BuildScene(0);
    engine::PlayerLoop::Frame(1.0f / 60.0f);  // Start, layout
    engine::DrawListBuilder builder;
    engine::FrameDrawList list;
    std::vector<float> instances;
    for (auto _ : state) {
        builder.Build(list);
        engine::PackInstances(list, instances);
        benchmark::DoNotOptimize(instances.data());
    }
    state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["shadow_casters"] = static_cast<double>(list.shadowCasters.size());
    engine::ResetEngine();
}
BENCHMARK(BM_GatherScaledTestScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
