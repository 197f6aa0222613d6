#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Vector2.h"
#include "engine/scene/ComponentBase.h"
#include "engine/ui/Selectable.h"

// Recognises quick straight swipes of the primary pointer and raises one content-wired event per
// release: up, down, left or right. A swipe has to be longer than m_minDist, faster on average than
// m_minSpeed and within m_maxAngleDiff of an axis (all bounds strict).
class SwipeDetector : public engine::Behaviour {
public:
    engine::CallList& onSwipeUp() { return m_onSwipeUp; }
    engine::CallList& onSwipeDown() { return m_onSwipeDown; }
    engine::CallList& onSwipeLeft() { return m_onSwipeLeft; }
    engine::CallList& onSwipeRight() { return m_onSwipeRight; }

    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    // The event for a swipe of unit direction `direction`, or null when it lies in no axis cone.
    engine::CallList* Classify(const engine::Vector2& direction);

    float m_maxAngleDiff = 45.0f;
    float m_minDist = 60.0f;
    float m_minSpeed = 1500.0f;
    engine::CallList m_onSwipeUp;
    engine::CallList m_onSwipeDown;
    engine::CallList m_onSwipeLeft;
    engine::CallList m_onSwipeRight;
    engine::Vector2 m_startPos = engine::Vector2::zero();
    float m_mouseDownTime = 0.0f;
};
