/*
 * Creates the pop-up canvas on the first GetCanvas call: loads the configured template, checks
 * that it carries a Canvas, clones it and keeps the clone for later calls.
 */
#include "framework/core/services/CoreUI.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace PXCore {

ENGINE_REGISTER_ASSET(CoreUIConfig, "CoreUIConfig");

void CoreUIConfig::Reflect(engine::Fields& f) {
    f("m_popupCanvas", m_popupCanvas);
    f("m_infoPopup", m_infoPopup);
}

engine::Canvas* CoreUI::GetCanvas() {
    if (m_canvas) return m_canvas.Get();
    if (!m_config || m_config->m_popupCanvas.empty()) return nullptr;
    engine::GameObject* canvasTemplate = engine::Resources::Load(m_config->m_popupCanvas);
    // Checked before cloning, so a wrong prefab leaves no stray object behind. The failure is not
    // remembered: each later call loads and logs again.
    if (!canvasTemplate || !canvasTemplate->GetComponent<engine::Canvas>()) {
        engine::Log::Error("Core UI: \"" + m_config->m_popupCanvas + "\" is not a canvas template");
        return nullptr;
    }
    engine::GameObject* canvas = engine::Instantiate(*canvasTemplate);
    engine::SceneManager::DontDestroyOnLoad(*canvas);
    m_canvas.Reset(canvas->GetComponent<engine::Canvas>());
    return m_canvas.Get();
}

}  // namespace PXCore
