/*
 * Places a stage scene as it wakes so that its start point meets the end of the chain kept by
 * SceneHandler. Awake takes the rotation and position from the handler, then registers the root
 * with it. The stored offsets serve two views: the run-time points turn them by the root's
 * rotation, while the editing points add them unturned to its position.
 */
#include "framework/gameplay/stages/SceneRoot.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/stages/SceneHandler.h"

namespace PXGameplay {

using engine::Vector3;

Vector3 SceneRoot::StartPoint() const { return transform().rotation() * m_startPosition; }

Vector3 SceneRoot::EndPoint() const { return transform().rotation() * m_endPosition; }

Vector3 SceneRoot::EndPointForward() const { return transform().rotation() * m_endPointForward; }

Vector3 SceneRoot::StartPointEditor() const { return transform().position() + m_startPosition; }

// Inverse of StartPointEditor: with the root at (10, 0, 0), a world point of (12, 0, 0) is stored
// as (2, 0, 0). The root's rotation plays no part.
void SceneRoot::SetStartPointEditor(const Vector3& worldPoint) {
    m_startPosition = worldPoint - transform().position();
}

Vector3 SceneRoot::EndPointEditor() const { return transform().position() + m_endPosition; }

void SceneRoot::SetEndPointEditor(const Vector3& worldPoint) { m_endPosition = worldPoint - transform().position(); }

// The start offset is subtracted from the chaining point: with no rotation, a chaining point of
// (0, 0, 20) and a start offset of (0, 0, -5) put the root at (0, 0, 25), so its start lands on
// 20.
void SceneRoot::Awake() {
    SceneHandler* loader = SceneHandler::Instance();
    if (!loader) return;  // the application is quitting
    if (loader->IsUsingOrientation()) {
        transform().SetRotation(engine::Quaternion::LookRotation(loader->OrientationForNextRoot()));
    }
    // After the turn, so that the start point uses the new rotation.
    transform().SetPosition(loader->PositionForNextRoot() - StartPoint());
    // Registered last, once the rotation and position that determine the root's end point are
    // final.
    loader->RegisterRoot(*this);
}

void SceneRoot::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_endPosition", m_endPosition);
    f("m_startPosition", m_startPosition);
    f("m_endPointForward", m_endPointForward);
}

}  // namespace PXGameplay

ENGINE_REGISTER_COMPONENT(PXGameplay::SceneRoot, "SceneRoot");
