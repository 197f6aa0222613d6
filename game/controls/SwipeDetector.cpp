/*
 * Measures one press-to-release gesture and invokes at most one of four call lists. Update stores
 * the position and time of the press, then on release checks duration, speed and length before
 * Classify picks the event from the unit direction. Nothing is raised while the pointer is still
 * down.
 */
#include "game/controls/SwipeDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(SwipeDetector, "SwipeDetector");

using engine::Vector2;

namespace {
float DegreesBetween(const Vector2& unitA, const Vector2& unitB) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(Vector2::Dot(unitA, unitB), -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}
}  // namespace

void SwipeDetector::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_maxAngleDiff", m_maxAngleDiff);
    f("m_minDist", m_minDist);
    f("m_minSpeed", m_minSpeed);
    f("m_onSwipeUp", m_onSwipeUp);
    f("m_onSwipeDown", m_onSwipeDown);
    f("m_onSwipeLeft", m_onSwipeLeft);
    f("m_onSwipeRight", m_onSwipeRight);
}

void SwipeDetector::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        m_startPos = Vector2(engine::Input::mousePosition());
        m_mouseDownTime = engine::Time::time();
    }
    if (!engine::Input::GetMouseButtonUp(0)) return;
    const Vector2 swipe = Vector2(engine::Input::mousePosition()) - m_startPos;
    const float seconds = engine::Time::time() - m_mouseDownTime;
    const float distance = swipe.magnitude();
    // A press and release in the same instant has no speed to measure.
    if (seconds <= 0.0f || distance / seconds <= m_minSpeed || distance <= m_minDist) return;
    if (engine::CallList* event = Classify(swipe / distance)) event->Invoke();
}

// The angle from left also settles right: a swipe along (1, 0) is 180 degrees from left, so 180 -
// 180 = 0. At the default 45 an exact diagonal falls outside the strict bounds; with a wider angle
// the cones overlap and left or right wins, being tested first.
engine::CallList* SwipeDetector::Classify(const Vector2& direction) {
    const float fromLeft = DegreesBetween(direction, Vector2(-1.0f, 0.0f));
    if (fromLeft < m_maxAngleDiff) return &m_onSwipeLeft;
    if (180.0f - fromLeft < m_maxAngleDiff) return &m_onSwipeRight;
    const float fromUp = DegreesBetween(direction, Vector2(0.0f, 1.0f));
    if (fromUp < m_maxAngleDiff) return &m_onSwipeUp;
    if (180.0f - fromUp < m_maxAngleDiff) return &m_onSwipeDown;
    return nullptr;
}
