#pragma once

#include <memory>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace PXCore::SaveData {
class SaveDataManager;
class SaveDataInterface;
}  // namespace PXCore::SaveData

namespace PXCore::Input {
struct PXInputSettings;
}

namespace PXAudio::Interface {
class AudioInterface;
}

namespace PXCore {

struct CoreUIConfig;

// Creates the framework's core services once per process, in their fixed order, when the main
// scene starts; the first bootstrap survives scene loads and any later copy removes itself.
// Saves the store when the application pauses and when it quits. The first save that cannot
// reach the device is shown to the player in the information pop-up.
class Bootstrap : public engine::Behaviour {
public:
    // The pop-up's text, followed by the reason.
    static constexpr const char* SAVE_FAILED_NOTICE = "Progress can't be saved: ";

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Reflect(engine::Fields& f) override;

    static Bootstrap* Instance() { return s_instance.Get(); }

private:
    void CreateCoreServices();
    void CreateAudioServices();
    void CreateHapticsServices();

    // The project's save configuration; when unset, the SaveDataInterface beside the bootstrap.
    engine::Ref<SaveData::SaveDataInterface> m_saveDataInterface;
    std::shared_ptr<const CoreUIConfig> m_coreUIConfig;
    std::shared_ptr<const Input::PXInputSettings> m_inputSettings;
    // The project's audio configuration; without one the audio manager has no channels.
    std::shared_ptr<const PXAudio::Interface::AudioInterface> m_audioInterface;
    std::shared_ptr<SaveData::SaveDataManager> m_saveDataManager;

    static inline engine::Ref<Bootstrap> s_instance;
};

}  // namespace PXCore
