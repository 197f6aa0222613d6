/*
 * Each LateUpdate walks the registered targets, tests their world position against the viewport
 * and then hides, or places and shows, the matching indicator. Targets and their data sit in two
 * parallel lists, which AddTarget and RemoveTarget change together through the current instance.
 * Enter and exit callbacks run in the middle of this pass and may change those lists, so entries
 * are looked up again afterwards. Placement works in the parent rectangle's own units, measured
 * from its middle.
 */
#include "game/indicators/OnScreenIndicators.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(OnScreenIndicators, "OnScreenIndicators");

namespace {

// The border itself counts as in view: x = 1.0 is on screen, 1.01 is not.
bool IsOffScreen(const engine::Vector3& viewport) {
    return viewport.y < 0.0f || viewport.x < 0.0f || viewport.x > 1.0f || viewport.y > 1.0f;
}

}  // namespace

void OnScreenIndicators::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_indicatorModel", m_indicatorModel);
    f("m_rotate", m_rotate);
    f("m_forceShowOnScreen", m_forceShowOnScreen);
    f("m_clearOnScreenExit", m_clearOnScreenExit);
    f("m_projectDirection", m_projectDirection);
    f("m_scaleWithDistance", m_scaleWithDistance);
    f("m_edgeBuffer", m_edgeBuffer);
    f("m_projectionStep", m_projectionStep);
    f("m_maxScale", m_maxScale);
    f("m_minScale", m_minScale);
}

void OnScreenIndicators::Awake() {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // The furthest an indicator glides in one LateUpdate, in units of the area: a 1920 x 1080
    // screen has a diagonal of about 2203, which gives about 11. It is worked out once, here.
    m_moveSpeedScaled = std::sqrt(width * width + height * height) * MOVE_SPEED;
    s_currentInstance.Reset(this);
}

void OnScreenIndicators::AddTarget(engine::GameObject* target, Callback enterScreenCallback,
                                   Callback exitScreenCallback) {
    OnScreenIndicators* instance = s_currentInstance.Get();
    if (!instance || !target) return;
    TargetData data;
    // Without a template the target is still listed, but with no indicator; SetIndicatorPosition
    // then returns before the callbacks.
    if (const engine::GameObject* model = instance->m_indicatorModel.Get())
        data.indicator.Reset(engine::Instantiate(*model, &instance->transform()));
    data.enterScreenCallback = std::move(enterScreenCallback);
    data.exitScreenCallback = std::move(exitScreenCallback);
    // Both lists must grow together, since index i in one describes the same target as index i in
    // the other.
    instance->m_targets.emplace_back(target);
    instance->m_targetData.push_back(std::move(data));
}

void OnScreenIndicators::RemoveTarget(engine::GameObject* target) {
    OnScreenIndicators* instance = s_currentInstance.Get();
    if (!instance || !target) return;
    for (std::size_t i = 0; i < instance->m_targets.size(); ++i) {
        if (instance->m_targets[i].Get() != target) continue;
        // The copy was made by AddTarget and belongs to this entry, so it goes with it; both lists
        // then lose the same index to stay paired.
        if (engine::GameObject* indicator = instance->m_targetData[i].indicator.Get()) engine::Destroy(indicator);
        instance->m_targets.erase(instance->m_targets.begin() + static_cast<std::ptrdiff_t>(i));
        instance->m_targetData.erase(instance->m_targetData.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void OnScreenIndicators::NotificationsCallbacks(bool outOfScreen, TargetData& targetData) {
    if (outOfScreen) {
        // A target that starts off screen has nothing to leave yet, so its exit callback waits
        // until it has been seen.
        if (!targetData.onScreenNotified || targetData.outOfScreenNotified) return;
        targetData.outOfScreenNotified = true;
        if (targetData.exitScreenCallback) targetData.exitScreenCallback();
        return;
    }
    if (targetData.onScreenNotified) return;
    targetData.onScreenNotified = true;
    if (targetData.enterScreenCallback) targetData.enterScreenCallback();
}

engine::Vector3 OnScreenIndicators::Vector3Maximize(const engine::Vector3& vector) {
    // The 0 in the list keeps an all-negative vector unchanged instead of flipping its signs; (2,
    // 4, -8) is divided by 4 and becomes (0.5, 1, -2).
    const float largest = engine::Mathf::Max({vector.x, vector.y, vector.z, 0.0f});
    return largest > 0.0f ? vector / largest : vector;
}

void OnScreenIndicators::LateUpdate() {
    // Placement may call back into AddTarget or RemoveTarget, so the lists are read by index.
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        engine::GameObject* indicator = m_targetData[i].indicator.Get();
        const engine::GameObject* target = m_targets[i].Get();
        if (s_showing && target) {
            SetIndicatorPosition(*target, i);
        } else if (indicator) {
            // Hidden, or the target is gone: nothing to point at.
            indicator->SetActive(false);
        }
    }
}

void OnScreenIndicators::SetIndicatorPosition(const engine::GameObject& target, std::size_t index) {
    engine::GameObject* indicator = m_targetData[index].indicator.Get();
    const engine::Camera* camera = engine::Camera::main();
    engine::RectTransform* area = IndicatorArea();
    if (!indicator || !camera || !area) {
        // Hidden rather than left standing at its last place while there is no camera or area to
        // place it by.
        if (indicator) indicator->SetActive(false);
        return;
    }

    engine::Vector3 position = target.transform().position();
    const bool offScreen = IsOffScreen(camera->WorldToViewportPoint(position));
    {
        TargetData& data = m_targetData[index];
        if (!offScreen) {
            // Forgets the projected point, so the next time the target leaves the view the search
            // starts from its new position.
            data.projectionCalculated = false;
            // Makes the next placement jump to its spot instead of gliding. A target hidden below
            // returns before the flag is cleared, so the flag lasts until an indicator is really
            // placed.
            m_wasOnScreen = true;
            NotificationsCallbacks(false, data);
        } else {
            // Moves only the point the indicator is drawn for; offScreen keeps describing the
            // target itself.
            if (m_projectDirection) position = ProjectIntoView(*camera, target, data);
            NotificationsCallbacks(true, data);
        }
    }
    // A callback may have added or removed targets, so the entry is looked up again.
    if (index >= m_targetData.size() || m_targetData[index].indicator.Get() != indicator) return;
    TargetData& data = m_targetData[index];
    if (!offScreen) data.onceOnScreen = true;

    // With m_clearOnScreenExit an indicator shows until its target, once seen, leaves the view.
    // Without it the indicator shows off screen, and on screen only if m_forceShowOnScreen is set.
    const bool clearedOffScreen = offScreen && data.onceOnScreen && m_clearOnScreenExit;
    const bool hiddenOnScreen = !offScreen && !m_clearOnScreenExit && !m_forceShowOnScreen;
    if (clearedOffScreen || hiddenOnScreen) {
        indicator->SetActive(false);
        return;
    }

    Place(indicator->transform(), camera->WorldToScreenPoint(position), *area);
    indicator->SetActive(true);
    m_wasOnScreen = false;
}

engine::Vector3 OnScreenIndicators::ProjectIntoView(const engine::Camera& camera, const engine::GameObject& target,
                                                    TargetData& data) const {
    // A point once found is reused until the target has been on screen again, which saves up to
    // MAX_ITERATIONS camera projections a frame.
    if (data.projectionCalculated) return data.projectedPosition;
    const engine::Vector3 step = target.transform().forward() * m_projectionStep;
    engine::Vector3 point = target.transform().position();
    bool found = false;
    for (int i = 0; i < MAX_ITERATIONS && !found; ++i) {
        // Steps before testing, so the first point tried lies one step ahead of the target; with a
        // step of 1 the search reaches 1000 units.
        point = point + step;
        found = !IsOffScreen(camera.WorldToViewportPoint(point));
    }
    data.projectedPosition = point;
    data.projectionCalculated = found;
    return point;
}

void OnScreenIndicators::Place(engine::Transform& indicator, const engine::Vector3& screenPoint,
                               const engine::RectTransform& area) {
    // The area covers the game view, which need not start at the screen's corner.
    const engine::Rect view = engine::Screen::gameView();
    const engine::Rect rect = area.rect();
    const float rw = rect.width;
    const float rh = rect.height;

    // Scales from view pixels to area units, clamps inside the buffer, then shifts the origin to
    // the middle. With a view 1920 wide starting at 0, an area 960 wide and a buffer of 50, screen
    // x 1900 becomes 950, is clamped to 910 and ends at 430.
    const float x =
        engine::Mathf::Clamp((screenPoint.x - view.x) * rw / view.width, m_edgeBuffer, rw - m_edgeBuffer) - rw / 2.0f;
    const float y =
        engine::Mathf::Clamp((screenPoint.y - view.y) * rh / view.height, m_edgeBuffer, rh - m_edgeBuffer) - rh / 2.0f;
    const engine::Vector3 placement{x, y, 0.0f};
    indicator.SetLocalPosition(
        m_wasOnScreen ? placement
                      : engine::Vector3::MoveTowards(indicator.localPosition(), placement, m_moveSpeedScaled));

    if (m_rotate) {
        // Measured from straight up to the line from the area's middle to the clamped spot, so a
        // template drawn pointing up turns outwards.
        const float angle = engine::Vector2::SignedAngle(engine::Vector2{0.0f, 1.0f}, engine::Vector2{x, y});
        indicator.SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::forward()));
    }

    if (m_scaleWithDistance) {
        const engine::Vector2 middle = view.center();
        const engine::Vector2 fromCentre{(screenPoint.x - middle.x) / view.width,
                                         (screenPoint.y - middle.y) / view.height};
        // Uses the unclamped screen point, so distance beyond the border counts. With scales 1 to
        // 2, an offset of up to 0.5 of the view gives k = 1 and scale 2, 0.75 gives 1.5, and 1 or
        // more gives 1: further away means smaller.
        const float k = engine::Mathf::Clamp((m_maxScale - m_minScale) * DOUBLE_SCREEN_SIZE * fromCentre.magnitude(),
                                             m_minScale, m_maxScale);
        const float targetScale = m_maxScale - k + m_minScale;
        // Reading x alone is enough, because the scale is set equally on all three axes.
        const float scale = m_wasOnScreen
                                ? targetScale
                                : engine::Mathf::MoveTowards(indicator.localScale().x, targetScale, SCALE_SPEED);
        indicator.SetLocalScale({scale, scale, scale});
    }
}

engine::RectTransform* OnScreenIndicators::IndicatorArea() {
    engine::Transform* parent = transform().parent();
    engine::RectTransform* area = parent ? m_area.Get(parent->gameObject()) : nullptr;
    // Reported once per instance, since this runs for each target on every LateUpdate.
    if (!area && !m_reportedMissingArea) {
        m_reportedMissingArea = true;
        engine::Log::Error("OnScreenIndicators on \"" + gameObject().name() +
                           "\": the indicator area must be the UI rectangle that is its parent");
    }
    return area;
}
