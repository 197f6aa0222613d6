/*
 * Checks that PXInput answers through the services' input controller, which can hold input back,
 * and not straight from the engine's pointer. A probe component samples the press and release
 * answers during its own update, and the test reads its totals after each frame. Boot must run
 * first, because asking without the services throws.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/input/PXInputController.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/input/PXInput.h"
#include "support/HeadlessFixture.h"

namespace {

// Records this frame's press and release answers, which only hold during the frame's work.
class PressProbe : public engine::Behaviour {
public:
    int downs = 0, ups = 0;
    void Update() override {
        // Counting instead of storing a flag also shows an answer that wrongly repeats on a later
        // frame.
        downs += PXInput::GetMouseButtonDown(1) ? 1 : 0;
        ups += PXInput::GetMouseButtonUp(1) ? 1 : 0;
    }
};

class PXInputTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PlayerPrefs::Open(dataDir());
    }
    // The base class is torn down before the preferences close, so they are still open during that
    // teardown.
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    // The object stays inactive while its components are added, so both are in place when it is
    // switched on and the services start.
    void Boot() {
        engine::GameObject* go = Create("Bootstrap");
        go->SetActive(false);
        go->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
        go->AddComponent<PXCore::Bootstrap>();
        go->SetActive(true);
    }
};

TEST_F(PXInputTest, AnswersComeFromTheServicesInputControllerNotTheRawPointer) {
    Boot();
    auto* controller = PXCore::Pallix::Core().inputController();
    ASSERT_NE(controller, nullptr);
    auto settings = std::make_shared<PXCore::Input::PXInputSettings>();
    settings->m_fingerCount = 2;
    settings->m_stoppingPopups = {"PopUpSettings"};
    controller->Configure(settings);
    auto* probe = Create("Probe")->AddComponent<PressProbe>();

    // The second argument is the pointer index. Index 1 is within reach because the settings allow
    // two fingers.
    PressPointer({10, 10}, 1);
    Step();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_TRUE(PXInput::GetMouseButton(1));
    controller->NotePopupShown("PopUpSettings");
    // The raw pointer still reads as pressed, so the false answer below comes from the controller
    // and not from a lost press.
    EXPECT_TRUE(engine::Input::GetMouseButton(1));
    EXPECT_FALSE(PXInput::GetMouseButton(1)) << "held back while the pop-up shows";
    // The pop-up is closed before the finger lifts, so the release is no longer held back and the
    // probe counts it.
    controller->NotePopupClosed("PopUpSettings");
    ReleasePointer(1);
    Step();
    EXPECT_EQ(probe->ups, 1);
    EXPECT_FALSE(PXInput::GetMouseButton(1));
}

TEST_F(PXInputTest, AskingBeforeTheServicesExistIsAClearError) {
    EXPECT_THROW(PXInput::GetMouseButton(0), std::logic_error);
}

}  // namespace
