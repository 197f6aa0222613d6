/*
 * Sets up and undoes the surroundings of the upgrade tests: booted services, a clock set by hand,
 * a fixed memory size and a zeroed haptic count. Tests then build objects from inline JSON through
 * Spawn, which BootWithPopups uses for the bootstrap, or take a ready UpgradeData from
 * LinearUpgrade.
 */
#include "UpgradesFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/os/OsBridge.h"
#include "engine/os/SystemMemory.h"

namespace upgrades_test {

void UpgradesTest::SetUp() {
    BootedServicesTest::SetUp();
    PXGameplay::WallClock::Use(clock);
    engine::os::OverrideSystemMemoryMB(2048);
    engine::os::ResetHapticPulseCount();
}

// The base goes first, so the test's clock and memory size stay in force while it shuts down. Both
// are then withdrawn, or they would reach the next test.
void UpgradesTest::TearDown() {
    BootedServicesTest::TearDown();
    engine::os::OverrideSystemMemoryMB(std::nullopt);
    PXGameplay::WallClock::Use(nullptr);
}

void UpgradesTest::BootWithPopups() {
    // The save interface sits on the object with id 1 itself, so the reference to object 1 stays
    // within this root.
    Spawn({{{"id", 1},
            {"name", "Bootstrap"},
            {"components",
             {{{"type", "ProjectSaveDataInterface"}},
              {{"type", "Bootstrap"},
               {"m_saveDataInterface", {{"object", 1}}},
               {"m_audioInterface", "Audio/AudioConfig"},
               {"m_coreUIConfig", "Upgrades/CoreUI"}}}}}});
}

engine::GameObject* UpgradesTest::Spawn(const nlohmann::json& objects) {
    const auto roots = engine::SceneReader::ReadObjects({{"objects", objects}}, "inline test objects");
    // Stays null when the document has no roots.
    engine::GameObject* first = nullptr;
    for (engine::GameObject* root : roots) {
        engine::GameObject* live = engine::Instantiate(*root);
        if (!first) first = live;
    }
    return first;
}

std::shared_ptr<PXGameplay::UpgradeData> UpgradesTest::LinearUpgrade(std::int64_t initialCost, float costStep,
                                                                     float initialValue, float valueStep) {
    auto data = std::make_shared<PXGameplay::UpgradeData>();
    PXGameplay::UpgradeCost cost;
    cost.initialValue = initialCost;
    cost.increaseValue = costStep;
    data->SetCost(cost);
    PXGameplay::UpgradeValue value;
    value.initialValue = initialValue;
    value.increaseValue = valueStep;
    data->SetValue(value);
    return data;
}

}  // namespace upgrades_test
