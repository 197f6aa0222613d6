/*
 * Gives each test a newly reset engine with Null audio and a data folder of its own, and advances
 * it only through calls from the test. The stepping helpers all end in Step, which runs the player
 * loop one frame at a time. Pointer calls only hand input over, so a Step has to follow before the
 * game reacts.
 */
#include "support/HeadlessFixture.h"

#include <cmath>
#include <random>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace testing_support {

void HeadlessTest::SetUp() {
    engine::ResetEngine();
    engine::World::Get().SetRethrowExceptions(true);
    engine::Assets::SetRoot(CELLBREAK_TEST_ASSETS);
    engine::Audio::Init(engine::AudioMode::Null);
    std::random_device seed;
    // Process id and random number together keep test processes running side by side out of each
    // other's folder.
    m_dataDir = std::filesystem::temp_directory_path() /
                ("cellbreak-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_dataDir);
}

void HeadlessTest::TearDown() {
    engine::World::Get().SetRethrowExceptions(false);
    engine::ResetEngine();
    engine::Audio::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void HeadlessTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::PlayerLoop::Frame(dt);
}

// Rounding up covers the whole time, while the 1e-4 stops float error from adding a frame: 0.5 s
// at 1/60 s stays 30 frames, and 0.51 s gives 31.
void HeadlessTest::StepSeconds(float seconds, float dt) { Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt); }

void HeadlessTest::StepPhysics(int steps) {
    // Undoes the time scale: a fixed step of 0.02 s at scale 0.5 needs frames of 0.04 s. The lower
    // bound avoids a division by zero when the scale is 0.
    Step(steps, engine::Time::fixedDeltaTime() / std::max(engine::Time::timeScale(), 1e-6f));
}

engine::GameObject* HeadlessTest::Create(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
}

void HeadlessTest::LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Step();
}

void HeadlessTest::PressPointer(engine::Vector2 position, int finger) { engine::Input::PointerDown(finger, position); }
void HeadlessTest::MovePointer(engine::Vector2 position, int finger) { engine::Input::PointerMove(finger, position); }
void HeadlessTest::ReleasePointer(int finger) { engine::Input::PointerUp(finger); }

void HeadlessTest::UseTestAssets(const std::string& folder) {
    engine::Assets::SetRoot(std::filesystem::path(CELLBREAK_TEST_DATA) / folder);
}

}  // namespace testing_support
