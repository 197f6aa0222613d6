#pragma once

#include "engine/core/Vector3.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXGameplay {

// The root of every stage scene. Its start point, end point and end direction let the stage loader
// chain scenes end to start: when the scene wakes, the root places its start point on the loader's
// chaining point and hands the loader its end point.
class SceneRoot : public PXCore::Utils::BaseBehaviour {
public:
    // Run-time points: local offsets turned by the root's rotation (offsets from its position).
    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;
    // Not normalised.
    engine::Vector3 EndPointForward() const;

    // Editing points: world position plus the stored offsets, without rotation.
    engine::Vector3 StartPointEditor() const;
    void SetStartPointEditor(const engine::Vector3& worldPoint);
    engine::Vector3 EndPointEditor() const;
    void SetEndPointEditor(const engine::Vector3& worldPoint);
    const engine::Vector3& EndPointForwardEditor() const { return m_endPointForward; }
    void SetEndPointForwardEditor(const engine::Vector3& forward) { m_endPointForward = forward; }

    void SetStartPoint(const engine::Vector3& startPoint) { m_startPosition = startPoint; }
    void SetEndPoint(const engine::Vector3& endPoint) { m_endPosition = endPoint; }
    void SetEndPointForward(const engine::Vector3& endPointForward) { m_endPointForward = endPointForward; }

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Vector3 m_endPosition{0, 0, 0};
    engine::Vector3 m_startPosition{0, 0, 0};
    engine::Vector3 m_endPointForward{0, 0, 1};
};

}  // namespace PXGameplay
