#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/CachedComponent.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Keeps one indicator (a copy of a UI template) per registered target. An off-screen target's
// indicator is pinned inside the border of the indicator area (the UI rectangle that is the
// parent of this object), optionally turned outwards and scaled by its distance from the screen
// centre; an on-screen target's indicator is hidden or sits on the target, by the settings.
// Each target's enter and exit callbacks fire once: at its first appearance and at the first
// disappearance after that. The static operations act on the instance created last.
class OnScreenIndicators : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr int MAX_ITERATIONS = 1000;
    static constexpr float SCALE_SPEED = 0.05f;
    static constexpr float MOVE_SPEED = 0.005f;
    static constexpr float DOUBLE_SCREEN_SIZE = 2.0f;

    struct TargetData {
        engine::Ref<engine::GameObject> indicator;
        bool projectionCalculated = false;
        bool onceOnScreen = false;
        engine::Vector3 projectedPosition{0, 0, 0};
        bool onScreenNotified = false;
        bool outOfScreenNotified = false;
        Callback enterScreenCallback;
        Callback exitScreenCallback;
    };

    // Ignored without a current instance. The same object added twice gets two indicators.
    static void AddTarget(engine::GameObject* target, Callback enterScreenCallback = {},
                          Callback exitScreenCallback = {});
    // Removes the first entry of `target`; ignored when it was never added.
    static void RemoveTarget(engine::GameObject* target);
    static void Show() { s_showing = true; }
    static void Hide() { s_showing = false; }
    static bool IsShowing() { return s_showing; }
    static OnScreenIndicators* CurrentInstance() { return s_currentInstance.Get(); }

    // Calls the exit callback at the first disappearance after the first appearance, and the enter
    // callback at the first appearance; each at most once.
    static void NotificationsCallbacks(bool outOfScreen, TargetData& targetData);
    // The vector divided by the largest of its components and 0; unchanged when that is 0.
    static engine::Vector3 Vector3Maximize(const engine::Vector3& vector);

    const std::vector<engine::Ref<engine::GameObject>>& targets() const { return m_targets; }
    const std::vector<TargetData>& targetData() const { return m_targetData; }

    void Awake() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void SetIndicatorPosition(const engine::GameObject& target, std::size_t index);
    // Where the target's forward line first comes into view; the point reached after the last
    // step when it never does (and the search is then repeated next time).
    engine::Vector3 ProjectIntoView(const engine::Camera& camera, const engine::GameObject& target,
                                    TargetData& data) const;
    void Place(engine::Transform& indicator, const engine::Vector3& screenPoint, const engine::RectTransform& area);
    engine::RectTransform* IndicatorArea();

    // Configuration.
    engine::Ref<engine::GameObject> m_indicatorModel;
    bool m_rotate = false;
    bool m_forceShowOnScreen = false;
    bool m_clearOnScreenExit = false;
    bool m_projectDirection = false;
    bool m_scaleWithDistance = false;
    float m_edgeBuffer = 50.0f;
    float m_projectionStep = 1.0f;
    float m_maxScale = 2.0f;
    float m_minScale = 1.0f;

    // Run-time state.
    float m_moveSpeedScaled = 0.0f;
    bool m_wasOnScreen = false;
    bool m_reportedMissingArea = false;
    engine::CachedComponent<engine::RectTransform> m_area;
    std::vector<engine::Ref<engine::GameObject>> m_targets;
    std::vector<TargetData> m_targetData;

    static inline bool s_showing = true;
    static inline engine::Ref<OnScreenIndicators> s_currentInstance;
};
