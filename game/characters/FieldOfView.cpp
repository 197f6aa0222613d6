/*
 * Runs two jobs from one eye, the cone object's own position: searching for targets and drawing
 * the visible part of the cone. Start launches a routine that repeats the search: a sphere overlap
 * gathers tagged candidates, an angle test keeps those inside the cone, and one ray per candidate
 * decides what goes to the guard. LateUpdate draws separately: it sweeps rays from one edge to the
 * other, bisects where neighbouring rays disagree, and turns the ray ends into a triangle fan.
 * m_drawnFrom records the inputs of the last drawing, so a frame in which none of them changed
 * leaves the mesh alone.
 */
#include "game/characters/FieldOfView.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayFan.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(FieldOfView, "FieldOfView");

namespace {

// The search leaves guards out, as they are no targets; the drawing counts them in, so that they
// do not cut the cone either.
bool IsCharacterTag(const engine::GameObject& object, bool guardsToo) {
    return object.CompareTag(FieldOfView::PLAYER_TAG) || object.CompareTag(FieldOfView::PRISONER_TAG) ||
           (guardsToo && object.CompareTag(FieldOfView::GUARD_TAG));
}

::Player* RegisteredPlayer() {
    // Null when there is no manager or it has no player; ThrowRayCast then hands nothing over.
    GameManager* manager = GameManager::Instance();
    return manager ? manager->Player() : nullptr;
}

}  // namespace

// Where the eye stands and looks, and the version of the cone object's transform it was read at:
// while that version holds, so does the pose, and it need not be read again.
struct FieldOfView::EyePose {
    std::uint64_t transformVersion;
    engine::Matrix4x4 localToWorld;
    engine::Vector3 position;
    float yaw;
};

// The eye's pose, the settings that shape the drawing, and what the fan's rays may meet.
struct FieldOfView::DrawnFrom {
    struct Settings {
        int rayCount;
        float viewRadius;
        int edgeResolveIterations;
        float edgeDstThreshold;

        // Floats are compared exactly, so the slightest change of a setting forces a redraw. A
        // field added to Settings joins the comparison by itself.
        bool operator==(const Settings&) const = default;
    };

    EyePose eye;
    Settings settings;
    engine::RayFan fan;
    // Index i belongs to the fan's part i. The flags are kept because a tag can change while the
    // collider itself stays as it was.
    std::vector<bool> characterParts;  // which of the fan's colliders its rays pass by, as characters
};

FieldOfView::FieldOfView() = default;
FieldOfView::~FieldOfView() = default;

void FieldOfView::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_viewAngle", m_viewAngle);
    f("m_viewRadius", m_viewRadius);
    f("m_meshResolution", m_meshResolution);
    f("m_edgeResolveIterations", m_edgeResolveIterations);
    f("m_edgeDstThreshold", m_edgeDstThreshold);
    f("m_canDraw", m_canDraw);
    f("m_delayTime", m_delayTime);
}

void FieldOfView::Awake() {
    m_viewMeshFilter.Reset(GetComponent<engine::MeshFilter>());
    m_guard.Reset(GetComponentInParent<Guard>(true));
}

void FieldOfView::Start() {
    if (m_canDraw) {
        engine::MeshFilter* filter = m_viewMeshFilter.Get();
        // Thrown before the search routine starts, so a cone set up this way does not search
        // either.
        if (!filter) throw std::logic_error("vision cone '" + name() + "' draws but has no MeshFilter");
        m_mesh = std::make_shared<engine::Mesh>("View Mesh");
        filter->SetMesh(m_mesh);
    }
    StartRoutine(FindTargetsWithDelay());
}

void FieldOfView::LateUpdate() {
    if (m_canDraw) DrawFieldOfView();
}

engine::Routine FieldOfView::FindTargetsWithDelay() {
    // The wait comes first, so the first search runs m_delayTime seconds after Start and not in
    // the same frame.
    co_await engine::WaitForSeconds{m_delayTime};
    while (true) {
        FindVisibleTargets();
        co_await engine::WaitForSeconds{m_delayTime};
    }
}

// Search.

void FieldOfView::FindVisibleTargets() {
    const engine::Vector3 eye = transform().position();
    const engine::Vector3 forward = transform().forward();
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(eye, m_viewRadius, engine::LayerMask::AllLayers);
    // Positions first: a hand-over may move or switch off what the list points at.
    std::vector<engine::Vector3> candidates;
    for (const engine::Collider* collider : colliders) {
        if (!IsCharacterTag(collider->gameObject(), false)) continue;
        candidates.push_back(collider->transform().position());
    }
    for (const engine::Vector3& target : candidates) {
        const engine::Vector3 toTarget = target - eye;
        const float distance = toTarget.magnitude();
        // A candidate exactly at the eye has no direction, and normalising it below would divide
        // by zero.
        if (distance <= 0.0f) continue;
        // The angle is unsigned, so half the cone lies on each side: with m_viewAngle at 90, a
        // target 44 degrees off the centre passes and one at 45 does not.
        if (engine::Vector3::Angle(forward, toTarget) < m_viewAngle / 2.0f) ThrowRayCast(toTarget / distance, distance);
    }
}

void FieldOfView::ThrowRayCast(const engine::Vector3& direction, float distance) {
    // The ray ends at the candidate's position, so nothing behind it can be hit. Whatever stands
    // in front decides instead: a wall ends the test, and another character there is treated as
    // the one seen.
    const auto hit =
        engine::Physics::Raycast(transform().position(), direction, distance, engine::LayerMask::DefaultRaycastLayers);
    if (!hit || !hit->collider) return;
    const engine::GameObject& seen = hit->collider->gameObject();
    ::Player* player = RegisteredPlayer();
    if (!player) return;
    if (seen.CompareTag(PLAYER_TAG)) {
        // A dead player ends the test before the prisoners are considered.
        if (player->IsDead()) return;
        // Seeing the player gives away the freed prisoners: one of them is chosen at random, and
        // the player is the target only when there is none. FindNewPrisoner in Guard keeps the
        // same preference.
        Character* prisoner = Guard::RandomFreedPrisoner(*player);
        HandOver(prisoner ? prisoner : player);
    } else if (seen.CompareTag(PRISONER_TAG)) {
        // The tagged collider may sit on another object than the Character component, so the hit's
        // transform, where there is one, names the owner to look for.
        const engine::GameObject* owner = hit->transform ? &hit->transform->gameObject() : &seen;
        // Only prisoners in the player's list are handed over; one that has the tag but is not
        // listed is ignored.
        for (const auto& entry : player->Prisoners()) {
            Character* prisoner = entry.Get();
            if (prisoner && &prisoner->gameObject() == owner) {
                HandOver(prisoner);
                return;
            }
        }
    }
}

// The guard gets its target before the event goes out, so listeners find it already set.
// FoundPrisoner asks for ATTACK, and entering that state switches off the guard's cones, this one
// included.
void FieldOfView::HandOver(Character* target) {
    Guard* guard = m_guard.Get();
    if (!guard) return;
    guard->FoundPrisoner(target);
    GameplayEvents::SendPrisonerAttackEvent(guard);
}

// Drawing.

float FieldOfView::WorldYaw() const { return transform().eulerAngles().y; }

void FieldOfView::DrawFieldOfView() {
    // Start makes the mesh only if drawing was on at that time.
    if (!m_mesh) return;
    // Round half to even, as the default floating-point rounding mode does.
    const int rayCount = static_cast<int>(std::nearbyint(m_viewAngle * m_meshResolution));
    // A cone without a single step between its edges has nothing to draw.
    if (rayCount < 1) {
        m_mesh->Clear();
        // Without this, a cone that returns to its earlier settings would match the old record and
        // stay empty.
        m_drawnFrom.reset();
        return;
    }
    // Dividing by the rounded count makes the last ray land on the cone's edge. With an angle of
    // 90 and a resolution of 0.25, 22.5 rounds to 22, which gives steps of about 4.09 degrees and
    // 23 rays.
    const float step = m_viewAngle / static_cast<float>(rayCount);
    const EyePose eye = CurrentEye();
    const float firstAngle = eye.yaw - m_viewAngle / 2.0f;
    // The fan spans the first ray to the last, so that every ray of the drawing keeps to it.
    DrawnFrom now{.eye = eye,
                  .settings = {rayCount, m_viewRadius, m_edgeResolveIterations, m_edgeDstThreshold},
                  .fan = EyeFan(eye.position, {firstAngle, firstAngle + step * static_cast<float>(rayCount)}),
                  .characterParts = {}};
    // The fan has to be built before this test, because the colliders it holds are part of what is
    // compared.
    if (m_drawnFrom && StillDrawn(now)) return;
    const engine::RayFan& fan = now.fan;
    for (std::size_t i = 0; i < fan.partCount(); ++i)
        now.characterParts.push_back(IsCharacterTag(fan.partCollider(i).gameObject(), true));
    // The old triangles go first, as the new drawing may have fewer vertices than they index.
    m_mesh->Clear();

    // One matrix for the whole fan rather than a walk up the hierarchy per vertex; inverted only
    // here, as a still cone compares the pose it was drawn from as it stands.
    const engine::Matrix4x4 toLocal = eye.localToWorld.inverse();
    // The eye, then each view point in the cone's own space.
    std::vector<engine::Vector3> vertices;
    // Room for the eye and rayCount + 1 ray ends; edge points come on top and may make the vector
    // grow.
    vertices.reserve(static_cast<std::size_t>(rayCount) + 2);
    vertices.push_back(engine::Vector3::zero());
    const auto addViewPoint = [&](const engine::Vector3& point) {
        vertices.push_back(toLocal.MultiplyPoint3x4(point));
    };
    // Holds defaults until the first ray is stored, which is why edges are looked for only from i
    // = 1.
    ViewCastInfo previous;
    for (int i = 0; i <= rayCount; ++i) {
        const ViewCastInfo current = ViewCast(fan, firstAngle + step * static_cast<float>(i));
        if (i > 0) {
            // Two hits far apart in depth lie on different surfaces: with a threshold of 0.5,
            // distances of 3 and 8 mean an edge between the rays, while 3 and 3.2 are joined
            // directly.
            const bool thresholdExceeded =
                previous.hit && current.hit && std::fabs(previous.dst - current.dst) > m_edgeDstThreshold;
            if (previous.hit != current.hit || thresholdExceeded) {
                const EdgeInfo edge = FindEdge(fan, previous, current);
                // Zero marks a side the bisection found no point for. The near point, the far
                // point and then the current ray keep the vertices in sweep order, which the
                // triangles below rely on.
                if (edge.pointA != engine::Vector3::zero()) addViewPoint(edge.pointA);
                if (edge.pointB != engine::Vector3::zero()) addViewPoint(edge.pointB);
            }
        }
        addViewPoint(current.point);
        previous = current;
    }

    // Leaves out the eye at index 0. Three view points give two triangles, (0, 1, 2) and (0, 2,
    // 3); since rayCount is at least 1 there are at least two view points, so the reserve below
    // cannot go negative.
    const int viewPointCount = static_cast<int>(vertices.size()) - 1;
    std::vector<int> triangles;
    triangles.reserve(3 * static_cast<std::size_t>(viewPointCount - 1));
    for (int k = 1; k < viewPointCount; ++k) {
        triangles.push_back(0);
        triangles.push_back(k);
        triangles.push_back(k + 1);
    }
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetTriangles(std::move(triangles));
    m_mesh->RecalculateNormals();
    // Stored only once the mesh is complete. This moves from now, so the fan reference must not be
    // used afterwards.
    m_drawnFrom = std::make_unique<DrawnFrom>(std::move(now));
}

// Needs m_drawnFrom to be set. The transform version is left out on purpose of the comparison: a
// new version with the same matrix and yaw needs no redraw.
bool FieldOfView::StillDrawn(const DrawnFrom& now) const {
    const DrawnFrom& drawn = *m_drawnFrom;
    if (!(drawn.eye.localToWorld == now.eye.localToWorld) || drawn.eye.yaw != now.eye.yaw ||
        !(drawn.settings == now.settings) || !now.fan.HoldsTheSameAs(drawn.fan))
        return false;
    // Indexing characterParts relies on HoldsTheSameAs having succeeded above, so that both fans
    // list the same parts.
    for (std::size_t i = 0; i < now.fan.partCount(); ++i)
        if (IsCharacterTag(now.fan.partCollider(i).gameObject(), true) != drawn.characterParts[i]) return false;
    return true;
}

FieldOfView::EyePose FieldOfView::CurrentEye() const {
    const std::uint64_t version = transform().version();
    if (m_drawnFrom && m_drawnFrom->eye.transformVersion == version) return m_drawnFrom->eye;
    return {version, transform().localToWorldMatrix(), transform().position(), WorldYaw()};
}

engine::RayFan FieldOfView::EyeFan(const engine::Vector3& eye, engine::YawRange yaws) const {
    return engine::RayFan(eye, m_viewRadius, yaws, engine::LayerMask::DefaultRaycastLayers);
}

// Builds a fan of zero width for a single ray; the drawing passes its shared fan to the other
// overload instead.
FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    return ViewCast(EyeFan(transform().position(), {globalAngle, globalAngle}), globalAngle);
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(const engine::RayFan& fan, float globalAngle) const {
    const engine::Vector3& eye = fan.origin();
    const engine::Vector3 direction = DirFromAngle(globalAngle, true);
    // Meeting a character counts as a miss, and a miss reports the full radius as its distance, so
    // two neighbouring misses never look like a step in depth.
    const auto hit = fan.Meet(direction, m_viewRadius);
    // Characters never cut the drawn cone.
    if (hit && hit->collider && !IsCharacterTag(hit->collider->gameObject(), true))
        return {true, hit->point, hit->distance, globalAngle};
    return {false, eye + direction * m_viewRadius, m_viewRadius, globalAngle};
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
    return FindEdge(EyeFan(transform().position(), {minViewCast.angle, maxViewCast.angle}), minViewCast, maxViewCast);
}

// Each round halves the gap between the two angles: rays at 10 and 14 degrees are first split at
// 12, and after four rounds the edge is known to 0.25 degrees. With zero rounds both points stay
// zero and the caller adds neither.
FieldOfView::EdgeInfo FieldOfView::FindEdge(const engine::RayFan& fan, const ViewCastInfo& minViewCast,
                                            const ViewCastInfo& maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    for (int i = 0; i < m_edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(fan, angle);
        // A middle ray belongs to the near side if it agrees with minViewCast on hit or miss and
        // lies within the depth threshold of it; anything else counts as the far side, even a
        // third surface.
        const bool sameSurface =
            cast.hit == minViewCast.hit && !(std::fabs(minViewCast.dst - cast.dst) > m_edgeDstThreshold);
        if (sameSurface) {
            minAngle = angle;
            edge.pointA = cast.point;
        } else {
            maxAngle = angle;
            edge.pointB = cast.point;
        }
    }
    return edge;
}

// A local angle is first turned by the eye's yaw. At a world yaw of 90 the sine is 1 and the
// cosine 0, which gives (1, 0, 0).
engine::Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += WorldYaw();
    const float radians = angleInDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}
