#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Mesh;
class MeshFilter;
class RayFan;
struct YawRange;
}  // namespace engine
class Character;
class Guard;

// A guard's vision cone on a child object of the guard. Every m_delayTime seconds it looks for the
// player and the freed prisoners inside its cone and hands what it sees to its guard; when drawing
// is on it rebuilds, after all per-frame work, a flat fan showing the part of the cone that walls
// leave visible. The eye is the cone object's world position, the centre its forward direction.
class FieldOfView : public engine::Behaviour {
public:
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* PRISONER_TAG = "Prisoner";
    static constexpr const char* GUARD_TAG = "Guard";

    struct ViewCastInfo {
        bool hit = false;
        engine::Vector3 point{0, 0, 0};  // world space: where the ray stopped, or its far end
        float dst = 0.0f;
        float angle = 0.0f;  // world yaw, degrees
    };
    struct EdgeInfo {
        engine::Vector3 pointA{0, 0, 0};  // last ray end on the near side of the edge
        engine::Vector3 pointB{0, 0, 0};  // first ray end on the far side
    };

    // Out of line: the record of the last drawing is defined with the code.
    FieldOfView();
    ~FieldOfView() override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void FindVisibleTargets();
    // One line-of-sight test from the eye; the first collider hit decides.
    void ThrowRayCast(const engine::Vector3& direction, float distance);
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    // Bisects between two rays that straddle an edge, always comparing with `minViewCast`.
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    // The horizontal unit direction of a yaw (0 is world +Z, 90 is world +X).
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // The drawn fan, or null while drawing is off.
    const engine::Mesh* mesh() const { return m_mesh.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    // Configuration.
    float m_viewAngle = 0.0f;
    float m_viewRadius = 0.0f;
    float m_meshResolution = 0.0f;
    int m_edgeResolveIterations = 0;
    float m_edgeDstThreshold = 0.0f;
    bool m_canDraw = false;
    float m_delayTime = 0.0f;

    // Run time.
    std::shared_ptr<engine::Mesh> m_mesh;
    engine::Ref<engine::MeshFilter> m_viewMeshFilter;
    engine::Ref<Guard> m_guard;

private:
    struct EyePose;
    struct DrawnFrom;

    EyePose CurrentEye() const;
    // The drawing rays of one frame all leave the eye within the view radius, flat and within the
    // cone's yaws: they share one fan.
    engine::RayFan EyeFan(const engine::Vector3& eye, engine::YawRange yaws) const;
    ViewCastInfo ViewCast(const engine::RayFan& fan, float globalAngle) const;
    EdgeInfo FindEdge(const engine::RayFan& fan, const ViewCastInfo& minViewCast,
                      const ViewCastInfo& maxViewCast) const;
    engine::Routine FindTargetsWithDelay();
    void HandOver(Character* target);
    float WorldYaw() const;
    bool StillDrawn(const DrawnFrom& now) const;

    // What the mesh was last drawn from: while none of it changes, neither does the mesh.
    std::unique_ptr<DrawnFrom> m_drawnFrom;
};
