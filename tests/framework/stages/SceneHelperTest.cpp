/*
 * Checks the static scene helpers against the engine's scene manager. Each helper answers at once
 * whether it accepted the request, by a bool, while the set of open scenes changes only with the
 * next Step(). The tests therefore check the return value first and the open scenes after the
 * step.
 */
#include "framework/gameplay/stages/SceneHelper.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessFixture.h"

namespace {

using PXGameplay::SceneHelper;

class SceneHelperTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        UseTestAssets("stages");
    }
    static std::size_t OpenScenes() { return engine::SceneManager::sceneCount(); }
};

TEST_F(SceneHelperTest, LoadsOnlyScenesTheEngineKnows) {
    EXPECT_TRUE(SceneHelper::IsSceneValid("PartA"));
    EXPECT_FALSE(SceneHelper::IsSceneValid("NoSuchScene"));
    EXPECT_FALSE(SceneHelper::IsSceneValid(""));

    EXPECT_FALSE(SceneHelper::LoadSceneByName("NoSuchScene"));
    EXPECT_TRUE(SceneHelper::LoadSceneByName("PartA"));
    // The additive load leaves PartA open and active; a second single load would have replaced it.
    EXPECT_TRUE(SceneHelper::LoadSceneByName("PartB", engine::LoadSceneMode::Additive));
    Step();
    ASSERT_EQ(OpenScenes(), 2u);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "PartA");
}

TEST_F(SceneHelperTest, UnloadsOnlyOpenScenes) {
    EXPECT_FALSE(SceneHelper::UnloadScene("PartA"));
    LoadScene("PartA");
    // PartB is a known scene but not an open one, so there is nothing to unload and the answer is
    // false.
    EXPECT_FALSE(SceneHelper::UnloadScene("PartB"));
    EXPECT_TRUE(SceneHelper::UnloadScene("PartA"));
    Step();
    EXPECT_EQ(OpenScenes(), 0u);
}

TEST_F(SceneHelperTest, ReloadSceneReplacesTheOpenScenesWithTheActiveOne) {
    LoadScene("PartA");
    engine::SceneManager::LoadScene("PartB", engine::LoadSceneMode::Additive);
    Step();
    // The scene name alone could not tell a reload from doing nothing, so the id of a root object
    // is kept for comparison.
    const auto firstLoadId = engine::SceneManager::GetActiveScene()->rootObjects().front()->instanceId();

    SceneHelper::ReloadScene();
    Step();

    ASSERT_EQ(OpenScenes(), 1u);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "PartA");
    // A fresh copy of the scene, not the one that was open.
    EXPECT_NE(engine::SceneManager::GetActiveScene()->rootObjects().front()->instanceId(), firstLoadId);
}

}  // namespace
