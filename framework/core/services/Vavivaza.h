#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"

namespace PXCore::SaveData {
class SaveDataManager;
}
namespace PXCore::Input {
class PXInputController;
}
namespace PXAudio {
class AudioManager;
struct AudioClipReference;
struct AudioSoundList;
}  // namespace PXAudio
namespace PXHaptics {
class HapticsManager;
enum class HapticType : std::int32_t;
}  // namespace PXHaptics

namespace PXCore {

class UseStatsManager;
class DeviceSettingsManager;
class LocalPushNotification;
class CoreUI;
class NetworkSettingsManager;

// The core services the facade forwards to, made once by the bootstrap.
class CoreAccess {
public:
    CoreAccess(std::shared_ptr<SaveData::SaveDataManager> saveDataManager, std::shared_ptr<UseStatsManager> useStats,
               std::shared_ptr<DeviceSettingsManager> deviceSettings, std::shared_ptr<CoreUI> coreUI,
               engine::Ref<Input::PXInputController> inputController,
               std::shared_ptr<NetworkSettingsManager> networkSettings);

    SaveData::SaveDataManager* saveDataManager() const { return m_saveDataManager.get(); }
    UseStatsManager* useStatsManager() const { return m_useStatsManager.get(); }
    DeviceSettingsManager* deviceSettingsManager() const { return m_deviceSettingsManager.get(); }
    LocalPushNotification* localPushNotification() const { return m_localPushNotification.get(); }
    CoreUI* coreUI() const { return m_coreUI.get(); }
    Input::PXInputController* inputController() const { return m_inputController.Get(); }
    NetworkSettingsManager* networkSettingsManager() const { return m_networkSettingsManager.get(); }

    // False without an input controller.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetMouseButton(int button) const;

private:
    std::shared_ptr<SaveData::SaveDataManager> m_saveDataManager;
    std::shared_ptr<UseStatsManager> m_useStatsManager;
    std::shared_ptr<DeviceSettingsManager> m_deviceSettingsManager;
    std::shared_ptr<LocalPushNotification> m_localPushNotification;
    std::shared_ptr<CoreUI> m_coreUI;
    engine::Ref<Input::PXInputController> m_inputController;
    std::shared_ptr<NetworkSettingsManager> m_networkSettingsManager;
};

// The audio manager's operations as the facade offers them. Once the manager is gone (the
// application quits) plays do nothing, the switches read as off and the sound list as none.
class AudioAccess {
public:
    using Callback = std::function<void()>;

    explicit AudioAccess(engine::Ref<PXAudio::AudioManager> audioManager) : m_audioManager(std::move(audioManager)) {}
    PXAudio::AudioManager* audioManager() const { return m_audioManager.Get(); }

    void PlaySFX(const PXAudio::AudioClipReference& clipRef, int delay = 0, bool force = true, bool looping = false,
                 Callback callback = nullptr, int channel = 2, float pitch = 1.0f) const;
    void PlayMusic(const PXAudio::AudioClipReference& clipRef, int delay = 0, bool force = true, bool looping = false,
                   Callback callback = nullptr, int channel = 1, float pitch = 1.0f) const;
    void StopSFX(int channel = 2) const;
    void PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume = 1.0f, int channel = 2,
                        float pitch = 1.0f) const;
    void SetChannelVolume(int channel, float volume) const;
    void SetChannelVolumeInTime(int channel, float volume, float time) const;

    const PXAudio::AudioSoundList* AudioSoundList() const;
    bool SFXEnabled() const;
    void SetSFXEnabled(bool enabled) const;
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled) const;

private:
    engine::Ref<PXAudio::AudioManager> m_audioManager;
};

// The haptics manager's operations as the facade offers them; nothing happens once it is gone.
class HapticsAccess {
public:
    explicit HapticsAccess(engine::Ref<PXHaptics::HapticsManager> hapticsManager)
        : m_hapticsManager(std::move(hapticsManager)) {}
    PXHaptics::HapticsManager* hapticsManager() const { return m_hapticsManager.Get(); }

    void TriggerHaptics(PXHaptics::HapticType type) const;
    void TriggerHapticsBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, PXHaptics::HapticType hapticType,
                             bool useRealTime) const;
    bool GetSupported() const;
    bool GetEnabled() const;
    void SetEnabled(bool enabled) const;

private:
    engine::Ref<PXHaptics::HapticsManager> m_hapticsManager;
};

// The process-wide holder of the three access objects, made on first access.
class Vavivaza {
public:
    static Vavivaza& Instance();

    CoreAccess* Core() const { return m_coreAccess.get(); }
    AudioAccess* Audio() const { return m_audioAccess.get(); }
    HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }

    // Each makes its access object only if there is none yet.
    void InitialiseCoreVavivaza(std::shared_ptr<SaveData::SaveDataManager> saveDataManager,
                                std::shared_ptr<UseStatsManager> useStats,
                                std::shared_ptr<DeviceSettingsManager> deviceSettings, std::shared_ptr<CoreUI> coreUI,
                                engine::Ref<Input::PXInputController> inputController,
                                std::shared_ptr<NetworkSettingsManager> networkSettings);
    void InitialiseAudioVavivaza(engine::Ref<PXAudio::AudioManager> audioManager);
    void InitialiseHapticsVavivaza(engine::Ref<PXHaptics::HapticsManager> hapticsManager);

    // Forgets every service (the bootstrap that made them is gone; tests).
    void Reset();

private:
    std::unique_ptr<CoreAccess> m_coreAccess;
    std::unique_ptr<AudioAccess> m_audioAccess;
    std::unique_ptr<HapticsAccess> m_hapticsAccess;
};

}  // namespace PXCore
