#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"

namespace testing_support {

// A fresh headless engine per test: empty world, clock at zero, assets from the source tree, a
// private data directory, and hook exceptions rethrown so that failures surface in the test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of exactly `dt` seconds (1/60 s by default, like every headless run).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Enough frames of `dt` to cover `seconds` of unscaled time.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    // Frames of exactly one fixed step each, so that each frame runs one physics step.
    void StepPhysics(int steps);

    engine::GameObject* Create(const std::string& name = "GameObject", engine::GameObject* parent = nullptr);
    void LoadScene(const std::string& name);

    // Scripted pointers in screen pixels (origin bottom-left); they reach the game at the next frame.
    void PressPointer(engine::Vector2 position, int finger = 0);
    void MovePointer(engine::Vector2 position, int finger = 0);
    void ReleasePointer(int finger = 0);

    // Points the engine at a folder of test assets (tests/data/<folder>).
    void UseTestAssets(const std::string& folder);

    const std::filesystem::path& dataDir() const { return m_dataDir; }

private:
    std::filesystem::path m_dataDir;
};

}  // namespace testing_support
