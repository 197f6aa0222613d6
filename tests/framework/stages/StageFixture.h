#pragma once

#include <string>
#include <vector>

#include "framework/gameplay/stages/SceneHandler.h"
#include "support/HeadlessFixture.h"

namespace stages_test {

// Opens one of the test loader scenes (tests/data/stages) and lists the stage scenes it loads.
class StageTest : public testing_support::HeadlessTest {
protected:
    PXGameplay::SceneHandler& OpenLoader(const std::string& loaderScene);
    // Names of the open scenes other than the loader's own, in load order.
    std::vector<std::string> StageScenes() const;
    // Loads a stage from a restarted chain, lists its scenes, then unloads it again.
    std::vector<std::string> LoadAndList(int stageIndex);

    PXGameplay::SceneHandler* handler = nullptr;

private:
    std::string m_loaderScene;
};

}  // namespace stages_test
