#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
class FieldOfView;
class Guard;
struct FeedbackSounds;

// Shows that a guard has seen someone. While it chases, an alert mark pops up over its head and
// its cones, which go dark when a guard attacks, are drawn by a copy of each that turns from the
// cone's calm colour to m_chaseColor over m_turnTime seconds. The cones' own search is untouched.
class GuardAlertFeedback : public engine::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

    bool alerted() const { return m_alerted; }
    void Reflect(engine::Fields& f) override;

private:
    struct ChaseCone {
        engine::Ref<FieldOfView> cone;
        engine::Ref<engine::MeshRenderer> view;
        engine::Color calm;
    };
    void SetAlerted(bool alerted);
    void ShowChase();

    // Configuration.
    std::shared_ptr<const FeedbackSounds> m_sounds;
    engine::Ref<engine::GameObject> m_alertMark;
    engine::Color m_chaseColor{1.0f, 0.15f, 0.1f, 0.45f};
    float m_turnTime = 0.35f;  // seconds

    // Run time.
    engine::Ref<Guard> m_guard;
    std::vector<ChaseCone> m_chaseCones;
    engine::Vector3 m_markScale{1, 1, 1};
    engine::Vector3 m_markPosition;
    float m_alertTime = 0.0f;
    int m_framesAlerted = 0;
    bool m_alerted = false;
};
