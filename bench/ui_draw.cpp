// Gathering the UI of a frame (no GPU): the shipped game screen with the settings pop-up over it
// on a 1080 x 1920 screen, as shipped (rounded, shadowed, iconed) and flattened (square corners,
// no shadows) for comparison. Reports the vertices the frame's UI hands to the back-end.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "support/ScratchDir.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"

namespace {

void BM_BuildUiDrawList(benchmark::State& state) {
    const bool flat = state.range(0) == 0;
    engine::Assets::SetRoot(CELLBREAK_BENCH_ASSETS);
    const ScratchDir data("bench-ui");
    engine::PlayerPrefs::Open(data.path());
    engine::GameObject* boot = engine::GameObject::Create("Bootstrap");
    boot->SetActive(false);
    boot->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
    boot->AddComponent<PXCore::Bootstrap>();
    boot->SetActive(true);
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    for (const char* path : {"Prefabs/Screens/GameScreen", "Prefabs/Popups/PopUpSettings"}) {
        engine::GameObject* copy = engine::Instantiate(*engine::Resources::Load(path), &canvas->transform());
        copy->SetActive(true);
    }
    if (flat) {
        for (engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) image->SetCornerRadius(0);
        for (engine::Shadow* shadow : engine::FindObjectsOfType<engine::Shadow>(true)) shadow->SetEnabled(false);
    }
    engine::EventSystem::ProcessFrame();  // lays the canvas out; no behaviour needs to run

    engine::DrawListBuilder builder;
    engine::FrameDrawList list;
    for (auto _ : state) {
        builder.Build(list);
        benchmark::DoNotOptimize(list.geometry.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.geometry.vertices().size());
    state.counters["draw_commands"] = static_cast<double>(list.geometry.commands().size());
    engine::ResetEngine();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_BuildUiDrawList)->ArgName("rounded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
