#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../audio/BootedServicesFixture.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/upgrades/UpgradeData.h"
#include "framework/gameplay/upgrades/WallClock.h"

namespace upgrades_test {

// A wall clock the test sets by hand.
class TestClock final : public PXGameplay::WallClock {
public:
    std::int64_t UnixSeconds() const override { return now; }
    std::int64_t now = 1'700'000'000;
};

// Booted services with pop-ups on a canvas, a hand-set wall clock and haptics a device supports.
class UpgradesTest : public testing_support::BootedServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bootstrap as the upgrades sample has it: save store, audio and the pop-up canvas.
    void BootWithPopups();
    // Builds each root of an inline scene document live; returns the first. References reach only
    // within their own root.
    engine::GameObject* Spawn(const nlohmann::json& objects);

    // Linear cost and value, uncapped.
    static std::shared_ptr<PXGameplay::UpgradeData> LinearUpgrade(std::int64_t initialCost, float costStep,
                                                                  float initialValue = 1.0f, float valueStep = 1.0f);

    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
};

}  // namespace upgrades_test
