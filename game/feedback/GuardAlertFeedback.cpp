/*
 * Checks once per frame whether the guard is in ATTACK and, when that changes, switches the mark
 * and the cone copies on or off. Start has to come first: it stores the mark's resting pose and
 * builds the hidden copies. SetAlerted handles the two changes and zeroes the timers, from which
 * ShowChase then works out colour, scale and bobbing. The original cones still supply the mesh
 * that their copies show.
 */
#include "game/feedback/GuardAlertFeedback.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/FieldOfView.h"
#include "game/characters/Guard.h"
#include "game/feedback/FeedbackSounds.h"

ENGINE_REGISTER_COMPONENT(GuardAlertFeedback, "GuardAlertFeedback");

namespace {

// The mark overshoots, settles, then bobs gently.
constexpr float kPopTime = 0.3f;
constexpr float kOvershoot = 1.35f;
constexpr float kBobHeight = 0.06f;
constexpr float kBobHertz = 2.0f;
constexpr int kIgnoreRaycastLayer = 2;
// The fan moves with the guard between redraws; only where walls cut it is refreshed, at a third
// of the frame rate, which saves two thirds of its rays over a long chase.
constexpr int kFramesPerRedraw = 3;

// Grows in a straight line from 0 to the overshoot at half of kPopTime, then shrinks to 1. At
// 0.075 s the result is 0.675, at 0.15 s it is 1.35 and at 0.225 s it is 1.175.
float PopScale(float t) {
    if (t >= kPopTime) return 1.0f;
    const float half = kPopTime * 0.5f;
    return t < half ? kOvershoot * t / half : engine::Mathf::Lerp(kOvershoot, 1.0f, (t - half) / half);
}

}  // namespace

void GuardAlertFeedback::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_sounds", m_sounds);
    f("m_alertMark", m_alertMark);
    f("m_chaseColor", m_chaseColor);
    f("m_turnTime", m_turnTime);
}

void GuardAlertFeedback::Start() {
    m_guard.Reset(GetComponent<Guard>());
    if (engine::GameObject* mark = m_alertMark.Get()) {
        // ShowChase overwrites scale and position each frame, so it needs these resting values;
        // building on the current ones would add up from frame to frame.
        m_markScale = mark->transform().localScale();
        m_markPosition = mark->transform().localPosition();
        mark->SetActive(false);
    }
    for (FieldOfView* cone : gameObject().GetComponentsInChildren<FieldOfView>(true)) {
        const engine::Transform& pose = cone->transform();
        // The copy is a sibling of the cone, not a child, so it can stay visible while the cone's
        // own object is inactive.
        engine::GameObject* copy = engine::GameObject::Create("ChaseCone", pose.parent());
        copy->SetLayer(kIgnoreRaycastLayer);
        copy->transform().SetLocalPosition(pose.localPosition());
        copy->transform().SetLocalRotation(pose.localRotation());
        copy->transform().SetLocalScale(pose.localScale());
        copy->AddComponent<engine::MeshFilter>();
        auto* view = copy->AddComponent<engine::MeshRenderer>();
        const auto* coneView = cone->GetComponent<engine::MeshRenderer>();
        const auto calm = coneView ? coneView->sharedMaterial() : nullptr;
        // A cone without a renderer or material starts at the chase colour, so its copy shows no
        // fade.
        const engine::Color calmColor = calm ? calm->color() : m_chaseColor;
        // A material of its own lets each copy change colour without tinting the calm cone.
        view->SetSharedMaterial(std::make_shared<engine::Material>(calmColor, true, false));
        copy->SetActive(false);
        m_chaseCones.push_back({engine::Ref<FieldOfView>(cone), engine::Ref<engine::MeshRenderer>(view), calmColor});
    }
}

void GuardAlertFeedback::LateUpdate() {
    const Guard* guard = m_guard.Get();
    // A missing guard counts as not chasing, which also ends an alert under way.
    const bool chasing = guard && guard->IsState(Guard::States::ATTACK);
    if (chasing != m_alerted) SetAlerted(chasing);
    if (!m_alerted) return;
    m_alertTime += engine::Time::deltaTime();
    ShowChase();
}

void GuardAlertFeedback::SetAlerted(bool alerted) {
    m_alerted = alerted;
    m_alertTime = 0.0f;
    // Zero makes the first ShowChase redraw the fan at once instead of showing one left from an
    // earlier chase.
    m_framesAlerted = 0;
    if (engine::GameObject* mark = m_alertMark.Get()) mark->SetActive(alerted);
    for (const ChaseCone& chase : m_chaseCones) {
        if (engine::MeshRenderer* view = chase.view.Get()) view->gameObject().SetActive(alerted);
    }
    if (alerted && m_sounds) PlayFeedbackSound(m_sounds->m_guardAlert);
}

void GuardAlertFeedback::ShowChase() {
    // With m_turnTime at 0.35, 0.07 s into the chase gives 0.2, a fifth of the way. A time of zero
    // or less skips the division and shows the full chase colour.
    const float turned = m_turnTime > 0.0f ? engine::Mathf::Clamp01(m_alertTime / m_turnTime) : 1.0f;
    for (const ChaseCone& chase : m_chaseCones) {
        FieldOfView* cone = chase.cone.Get();
        engine::MeshRenderer* view = chase.view.Get();
        if (!cone || !view || !cone->mesh()) continue;
        // The cone's object is inactive now, so its fan is rebuilt here, from where the guard stands.
        if (m_framesAlerted % kFramesPerRedraw == 0) cone->DrawFieldOfView();
        auto* filter = view->GetComponent<engine::MeshFilter>();
        // Copy and cone share one mesh object, so assignment is needed only when the cone has
        // moved to another.
        if (const auto& drawn = cone->GetComponent<engine::MeshFilter>()->sharedMesh(); filter->sharedMesh() != drawn)
            filter->SetSharedMesh(drawn);
        view->material().SetColor(engine::Color::Lerp(chase.calm, m_chaseColor, turned));
    }
    if (engine::GameObject* mark = m_alertMark.Get()) {
        mark->transform().SetLocalScale(m_markScale * PopScale(m_alertTime));
        // One bob lasts 0.5 s: the mark is 0.06 above its resting place at 0.125 s and back level
        // at 0.25 s.
        const float bob = std::sin(m_alertTime * kBobHertz * 2.0f * engine::Mathf::PI) * kBobHeight;
        mark->transform().SetLocalPosition(m_markPosition + engine::Vector3(0.0f, bob, 0.0f));
    }
    ++m_framesAlerted;
}
