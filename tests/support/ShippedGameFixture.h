#pragma once

#include <string>

#include "framework/ui/Screen.h"
#include "support/HeadlessFixture.h"

namespace testing_support {

// The shipped game run headless with its own saved preferences, driven from its screens.
class ShippedGameTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static PXUserInterface::Screen* Top();
    static bool Loaded(const std::string& scene);
    // From a level's start screen (still fading in) to play, the way a press on it goes.
    void StartPlay();
};

}  // namespace testing_support
