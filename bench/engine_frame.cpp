// Costs of the frame loop's hook dispatch and of instantiating a large template.
#include <benchmark/benchmark.h>

#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"

namespace {

// Update does next to nothing, so the dispatch benchmark measures the cost of reaching it rather
// than the work inside.
class Counter : public engine::Behaviour {
public:
    int m_ticks = 0;
    float m_speed = 1.0f;
    engine::Ref<engine::GameObject> m_link;
    void Update() override { ++m_ticks; }
    void Reflect(engine::Fields& f) override {
        f("m_speed", m_speed);
        f("m_link", m_link);
    }
};

// Starts are run once before the loop to keep them out of the timing. One iteration is a full pass
// over 1000 behaviours, so divide by 1000 for the cost of one.
void BM_UpdateDispatch1000(benchmark::State& state) {
    engine::ResetEngine();
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("b")->AddComponent<Counter>();
    engine::World& world = engine::World::Get();
    world.RunStarts();
    for (auto _ : state) world.RunUpdate();
    state.SetLabel("per 1000 behaviours");
    engine::ResetEngine();
}
BENCHMARK(BM_UpdateDispatch1000);

void BM_Instantiate1000ObjectTemplate(benchmark::State& state) {
    engine::ResetEngine();
    engine::GameObject* root = engine::GameObject::Create("root");
    root->AddComponent<Counter>();
    // 999 children and the root make the 1000 objects. Each child links back to the root, giving
    // the template references to an object inside itself.
    for (int i = 0; i < 999; ++i) {
        engine::GameObject* child = engine::GameObject::Create("part", &root->transform());
        child->AddComponent<Counter>()->m_link = root;
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*root);
        // Teardown is left untimed, and done in every iteration so that copies do not pile up in
        // the world.
        state.PauseTiming();
        engine::World::Get().DestroyImmediate(*copy);
        engine::World::Get().EndOfFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel("items = objects");
    engine::ResetEngine();
}
BENCHMARK(BM_Instantiate1000ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
