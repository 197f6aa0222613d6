/*
 * Keeps the process's service facade: one Vavivaza object owns up to three access objects, for
 * core, audio and haptics. Each Initialise method makes its access object from the services passed
 * in, and callers then reach them through raw pointers, which are null until that method has run.
 * Reset empties the holder, either by direct call or through the listener that Instance registers
 * for an engine reset, after which the Initialise methods take effect again.
 */
#include "framework/core/services/Vavivaza.h"

#include "engine/scene/PlayerLoop.h"

#include "framework/core/input/PXInputController.h"
#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/CoreUI.h"
#include "framework/core/services/DeviceSettingsManager.h"
#include "framework/core/services/NetworkSettingsManager.h"
#include "framework/core/services/UseStatsManager.h"

namespace PXCore {

// The push-notification service is platform glue this system does not use; the slot stays empty.
class LocalPushNotification {};

CoreAccess::CoreAccess(std::shared_ptr<SaveData::SaveDataManager> saveDataManager,
                       std::shared_ptr<UseStatsManager> useStats, std::shared_ptr<DeviceSettingsManager> deviceSettings,
                       std::shared_ptr<CoreUI> coreUI, engine::Ref<Input::PXInputController> inputController,
                       std::shared_ptr<NetworkSettingsManager> networkSettings)
    : m_saveDataManager(std::move(saveDataManager)),
      m_useStatsManager(std::move(useStats)),
      m_deviceSettingsManager(std::move(deviceSettings)),
      m_coreUI(std::move(coreUI)),
      m_inputController(std::move(inputController)),
      m_networkSettingsManager(std::move(networkSettings)) {}

// The controller is fetched through its Ref on each call, and && stops the query from running on a
// null pointer. The two queries below work the same way.
bool CoreAccess::GetMouseButtonDown(int button) const {
    const auto* input = m_inputController.Get();
    return input && input->GetMouseButtonDown(button);
}

bool CoreAccess::GetMouseButtonUp(int button) const {
    const auto* input = m_inputController.Get();
    return input && input->GetMouseButtonUp(button);
}

bool CoreAccess::GetMouseButton(int button) const {
    const auto* input = m_inputController.Get();
    return input && input->GetMouseButton(button);
}

// The second static exists for its initialiser: the comma expression registers the listener and
// yields true, so later calls register nothing more. The lambda needs no capture because
// s_instance has static storage.
Vavivaza& Vavivaza::Instance() {
    static Vavivaza s_instance;
    // The services belong to the objects of an engine; a fresh engine starts without them.
    static const bool registered = (engine::AddEngineResetListener([] { s_instance.Reset(); }), true);
    (void)registered;
    return s_instance;
}

void Vavivaza::InitialiseCoreVavivaza(std::shared_ptr<SaveData::SaveDataManager> saveDataManager,
                                      std::shared_ptr<UseStatsManager> useStats,
                                      std::shared_ptr<DeviceSettingsManager> deviceSettings,
                                      std::shared_ptr<CoreUI> coreUI,
                                      engine::Ref<Input::PXInputController> inputController,
                                      std::shared_ptr<NetworkSettingsManager> networkSettings) {
    // The first set wins until Reset: a later call drops its arguments, so pointers already handed
    // out by Core() stay valid.
    if (m_coreAccess) return;
    m_coreAccess =
        std::make_unique<CoreAccess>(std::move(saveDataManager), std::move(useStats), std::move(deviceSettings),
                                     std::move(coreUI), std::move(inputController), std::move(networkSettings));
}

void Vavivaza::InitialiseAudioVavivaza(engine::Ref<PXAudio::AudioManager> audioManager) {
    if (!m_audioAccess) m_audioAccess = std::make_unique<AudioAccess>(std::move(audioManager));
}

void Vavivaza::InitialiseHapticsVavivaza(engine::Ref<PXHaptics::HapticsManager> hapticsManager) {
    if (!m_hapticsAccess) m_hapticsAccess = std::make_unique<HapticsAccess>(std::move(hapticsManager));
}

// Pointers obtained earlier from Core(), Audio() or Haptics() dangle after this, so fetch them
// again. A core service held by shared_ptr elsewhere outlives its access object.
void Vavivaza::Reset() {
    m_coreAccess.reset();
    m_audioAccess.reset();
    m_hapticsAccess.reset();
}

}  // namespace PXCore
