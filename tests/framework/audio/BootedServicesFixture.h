#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "framework/audio/AudioClipReference.h"
#include "framework/core/services/Bootstrap.h"
#include "support/HeadlessFixture.h"

namespace testing_support {

// The framework's services booted as the main scene does, plus a minimal UI to press controls on.
class BootedServicesTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bootstrap with the project's save configuration beside it and, when given, the audio
    // configuration at that asset path.
    PXCore::Bootstrap* Boot(const std::string& audioConfig = "Audio/AudioConfig");

    // A canvas with an event system; then a pointer target at the screen centre, plain or with a
    // pressable control of that kind.
    void MakeCanvas();
    engine::GameObject* MakeImage(const std::string& name, const std::string& tag = "Untagged");
    template <class Control>
    engine::GameObject* MakeControl(const std::string& name, const std::string& tag = "Untagged");
    // Presses the primary pointer at the screen centre for one frame, then releases it for one.
    void TapCentre();

    // A silent clip of the given length at 44.1 kHz.
    static PXAudio::AudioClipReference Clip(float seconds, float volume = 1.0f, const std::string& name = "clip");
    // Voices the audio back-end holds: the main voices of sources plus every one-shot still sounding.
    static std::size_t Voices();

private:
    engine::GameObject* m_canvas = nullptr;
};

template <class Control>
engine::GameObject* BootedServicesTest::MakeControl(const std::string& name, const std::string& tag) {
    engine::GameObject* control = MakeImage(name, tag);
    control->AddComponent<Control>();
    return control;
}

}  // namespace testing_support
