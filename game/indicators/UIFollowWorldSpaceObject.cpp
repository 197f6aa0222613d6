/*
 * Converts the target's world position to canvas coordinates and writes it, plus the offset, to
 * this element's local position. Start fills in a missing canvas and places the element once, even
 * with following switched off; Update repeats the placement while following is on.
 */
#include "game/indicators/UIFollowWorldSpaceObject.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/gameplay/input/CanvasPositioningExtensions.h"
#include "framework/ui/ScreenManager.h"

ENGINE_REGISTER_COMPONENT(UIFollowWorldSpaceObject, "UIFollowWorldSpaceObject");

void UIFollowWorldSpaceObject::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_followTarget", m_followTarget);
    f("m_canvas", m_canvas);
    f("m_follow", m_follow);
    f("m_offset", m_offset);
}

void UIFollowWorldSpaceObject::SetCanvas(engine::Canvas* canvas) { m_canvas.Reset(canvas); }

void UIFollowWorldSpaceObject::SetTarget(engine::Transform* trans) { m_followTarget.Reset(trans); }

void UIFollowWorldSpaceObject::Start() {
    if (!m_canvas) {
        if (PXUserInterface::ScreenManager* screens = PXUserInterface::ScreenManager::Instance())
            m_canvas.Reset(screens->GetCanvas());
    }
    // The error does not disable the component: Update begins to place the element once SetTarget
    // and SetCanvas have supplied what was missing.
    if (!m_followTarget || !m_canvas) {
        engine::Log::Error("UIFollowWorldSpaceObject on \"" + gameObject().name() +
                           "\": needs a target and a canvas when it starts");
        return;
    }
    SetPosition();
}

void UIFollowWorldSpaceObject::Update() {
    // With following off, the element stays where it was last placed.
    if (m_followTarget && m_canvas && m_follow) SetPosition();
}

void UIFollowWorldSpaceObject::SetPosition() {
    if (!m_followTarget || !m_canvas) return;
    const engine::Vector3 onCanvas =
        CanvasPositioningExtensions::WorldToCanvasPosition(*m_canvas, m_followTarget->position());
    transform().SetLocalPosition({onCanvas.x + m_offset.x, onCanvas.y + m_offset.y, 0.0f});
}
