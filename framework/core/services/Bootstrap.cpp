/*
 * Brings up the save, core, audio and haptics services from one scene component and hands them to
 * Vavivaza::Instance(), through which other code reaches them. Awake claims s_instance first and
 * then runs the three creation steps in order; within the first, the statistics and device
 * services read the store that has just been loaded. The save manager is also kept here so that
 * pause and quit can be passed on to it. Awake, OnDestroy and the pause and quit callbacks test
 * s_instance, so a second copy neither saves nor tears anything down.
 */
#include "framework/core/services/Bootstrap.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioInterface.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/input/PXInputController.h"
#include "framework/core/save/SaveDataInterface.h"
#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/CoreUI.h"
#include "framework/core/services/DeviceSettingsManager.h"
#include "framework/core/services/NetworkSettingsManager.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/services/UseStatsManager.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/core/ui/PopUpSounds.h"
#include "framework/haptics/HapticsManager.h"

namespace PXCore {

ENGINE_REGISTER_COMPONENT(Bootstrap, "Bootstrap");

void Bootstrap::Reflect(engine::Fields& f) {
    f("m_saveDataInterface", m_saveDataInterface);
    f("m_coreUIConfig", m_coreUIConfig);
    f("m_inputSettings", m_inputSettings);
    f("m_audioInterface", m_audioInterface);
}

void Bootstrap::Awake() {
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    s_instance.Reset(this);
    // Only a root object is marked; under a parent, the bootstrap lasts as long as that parent
    // does.
    if (!transform().parent()) engine::SceneManager::DontDestroyOnLoad(gameObject());
    CreateCoreServices();
    CreateAudioServices();
    CreateHapticsServices();
}

void Bootstrap::CreateCoreServices() {
    // 1. The save store, loaded, then the use statistics.
    m_saveDataManager = std::make_shared<SaveData::SaveDataManager>();
    SaveData::SaveDataInterface* project =
        m_saveDataInterface ? m_saveDataInterface.Get() : GetComponent<SaveData::SaveDataInterface>();
    m_saveDataManager->Initialise(project);
    // Must follow Initialise: the constructor reads the boot count from the store and writes it
    // back raised by one.
    auto useStats = std::make_shared<UseStatsManager>(*m_saveDataManager);

    // 2. Device, core UI, input and network, then the core access object.
    auto device = std::make_shared<DeviceSettingsManager>(*m_saveDataManager);
    auto coreUI = std::make_shared<CoreUI>(m_coreUIConfig);
    auto* input = gameObject().AddComponent<Input::PXInputController>();
    input->Configure(m_inputSettings);
    auto network = std::make_shared<NetworkSettingsManager>();
    Vavivaza::Instance().InitialiseCoreVavivaza(m_saveDataManager, std::move(useStats), std::move(device),
                                                std::move(coreUI), engine::Ref<Input::PXInputController>(input),
                                                std::move(network));
    // The log says why each time the reason changes; the player hears of it once, when it first
    // happens, so a full disk does not cost a whole session of progress unnoticed.
    m_saveDataManager->SetSaveFailedListener([told = false](const std::string& reason) mutable {
        // The flag lives in the closure, so it lasts as long as the listener. It is set before the
        // pop-up opens, so a further failure during that call returns at once.
        if (told) return;
        told = true;
        Pallix::ShowPopUpInfo(nullptr, std::string(SAVE_FAILED_NOTICE) + reason);
    });
}

void Bootstrap::CreateAudioServices() {
    // 3. The audio manager with the project's audio configuration.
    auto* audio = gameObject().AddComponent<PXAudio::AudioManager>();
    audio->Initialise(m_audioInterface);
    Vavivaza::Instance().InitialiseAudioVavivaza(engine::Ref<PXAudio::AudioManager>(audio));
    UI::SetSoundEffectPlayer([](std::string_view clipName) {
        // Looked up at each call and not captured, so a call without audio access, a sound list or
        // a matching clip simply plays nothing.
        const AudioAccess* access = Vavivaza::Instance().Audio();
        const auto* soundList = access ? access->AudioSoundList() : nullptr;
        if (const auto* clip = soundList ? soundList->Find(clipName) : nullptr) access->PlaySFX(*clip);
    });
}

void Bootstrap::CreateHapticsServices() {
    // 4. The haptics manager on an object of its own beside the bootstrap.
    engine::GameObject* holder = engine::GameObject::Create("Haptics", transform().parent());
    // The holder shares the bootstrap's parent; without one it is a root of its own and has to be
    // kept across scene loads separately.
    if (!holder->transform().parent()) engine::SceneManager::DontDestroyOnLoad(*holder);
    auto* haptics = holder->AddComponent<PXHaptics::HapticsManager>();
    haptics->Initialise();
    Vavivaza::Instance().InitialiseHapticsVavivaza(engine::Ref<PXHaptics::HapticsManager>(haptics));
}

void Bootstrap::OnDestroy() {
    // A duplicate that Awake removed must not reset the services of the first copy.
    if (s_instance.Get() != this) return;
    s_instance.Reset();
    Vavivaza::Instance().Reset();
}

void Bootstrap::OnApplicationPause(bool paused) {
    if (s_instance.Get() == this && m_saveDataManager) m_saveDataManager->DoOnApplicationPause(paused);
}

void Bootstrap::OnApplicationQuit() {
    if (s_instance.Get() == this && m_saveDataManager) m_saveDataManager->DoOnApplicationQuit();
}

}  // namespace PXCore
