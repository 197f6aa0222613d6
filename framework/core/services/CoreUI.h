#pragma once

#include <memory>
#include <string>

#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class Fields;
}  // namespace engine

namespace PXCore {

// The core-UI configuration: the canvas pop-ups are placed on and the information pop-up.
struct CoreUIConfig {
    std::string m_popupCanvas;  // prefab path of a screen-space canvas
    std::string m_infoPopup;    // prefab path of the information pop-up template
    void Reflect(engine::Fields& f);
};

// Owns the canvas pop-ups are shown on, made from the configuration on first use and kept across
// scene loads.
class CoreUI {
public:
    explicit CoreUI(std::shared_ptr<const CoreUIConfig> config) : m_config(std::move(config)) {}

    const CoreUIConfig* config() const { return m_config.get(); }
    // Null without a configuration or when the canvas template is missing.
    engine::Canvas* GetCanvas();

private:
    std::shared_ptr<const CoreUIConfig> m_config;
    engine::Ref<engine::Canvas> m_canvas;
};

}  // namespace PXCore
