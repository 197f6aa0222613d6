#pragma once

#include "engine/core/Color.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws: it has a colour and may catch pointer rays.
class Graphic : public Behaviour {
public:
    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    void Reflect(Fields& f) override;

protected:
    Color m_Color = Color::white();
    bool m_RaycastTarget = true;
};

}  // namespace engine
