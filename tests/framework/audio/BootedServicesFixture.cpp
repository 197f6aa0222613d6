/*
 * Gives audio tests an empty set of process-wide services and a preferences store in the test's
 * own data directory, then builds scene objects on request. Boot turns an inline JSON document
 * into live objects through the scene reader, so its components are wired the way scene data wires
 * them. MakeCanvas has to run before MakeImage, MakeControl or TapCentre: it stores the canvas
 * that controls are parented to and sets the screen size that the tap position assumes.
 */
#include "BootedServicesFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/audio/Audio.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/services/Vavivaza.h"

namespace testing_support {

namespace {

// Half of the 1000 by 2000 screen that MakeCanvas sets; the two must change together or taps miss
// the controls.
constexpr engine::Vector2 SCREEN_CENTRE{500, 1000};

}  // namespace

void BootedServicesTest::SetUp() {
    HeadlessTest::SetUp();
    // The access objects are process-wide; start from none even when tests share a process.
    PXCore::Vavivaza::Instance().Reset();
    engine::PlayerPrefs::Open(dataDir());
}

void BootedServicesTest::TearDown() {
    HeadlessTest::TearDown();
    engine::PlayerPrefs::Close();
}

PXCore::Bootstrap* BootedServicesTest::Boot(const std::string& audioConfig) {
    nlohmann::json bootstrap = {{"type", "Bootstrap"}, {"m_saveDataInterface", {{"object", 1}}}};
    // An empty path leaves the field out of the document entirely instead of storing an empty
    // reference.
    if (!audioConfig.empty()) bootstrap["m_audioInterface"] = audioConfig;
    const nlohmann::json document = {
        {"objects",
         {{{"id", 1}, {"name", "Bootstrap"}, {"components", {{{"type", "ProjectSaveDataInterface"}}, bootstrap}}}}}};
    const auto roots = engine::SceneReader::ReadObjects(document, "inline bootstrap");
    engine::GameObject* live = engine::Instantiate(*roots.front());
    return live->GetComponent<PXCore::Bootstrap>();
}

void BootedServicesTest::MakeCanvas() {
    engine::Screen::SetSize(1000, 2000);
    Create("EventSystem")->AddComponent<engine::EventSystem>();
    m_canvas = Create("Canvas");
    m_canvas->AddComponent<engine::RectTransform>();
    m_canvas->AddComponent<engine::Canvas>();
    m_canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({500, 1000});
}

engine::GameObject* BootedServicesTest::MakeImage(const std::string& name, const std::string& tag) {
    engine::GameObject* control = Create(name, m_canvas);
    control->SetTag(tag);
    control->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
    control->AddComponent<engine::Image>();
    return control;
}

void BootedServicesTest::TapCentre() {
    // The frame stepped before the release lets the press be processed by itself, so the two are
    // not merged into one frame.
    PressPointer(SCREEN_CENTRE);
    Step();
    ReleasePointer();
    Step();
}

PXAudio::AudioClipReference BootedServicesTest::Clip(float seconds, float volume, const std::string& name) {
    // The cast drops a partial frame: 0.5 seconds gives 22050 samples, each zero because the
    // vector value-initialises them.
    const auto frames = static_cast<std::size_t>(seconds * 44'100.0f);
    return {engine::AudioClip::FromSamples(name, 1, 44'100, std::vector<std::int16_t>(frames)), volume};
}

std::size_t BootedServicesTest::Voices() { return engine::Audio::Backend().voiceCount(); }

}  // namespace testing_support
