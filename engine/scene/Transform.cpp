/*
 * Derives world position, rotation and scale from the chain of local values, and turns requested
 * world values back into local ones. The local setters end in Touch, which raises the version and
 * marks the subtree stale; the next read climbs through the parents and caches what it works out.
 * Reparenting edits the child lists and the scene's roots together, then lets the World recompute
 * activity, so hooks may run before SetParent returns.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Compare it for equality: moving a child from one parent to another raises it twice, putting a
// root under a parent once.
std::uint64_t s_parentingVersion = 0;

}  // namespace

std::uint64_t Transform::parentingVersion() { return s_parentingVersion; }

void Transform::RefreshWorldPose() const {
    if (!m_parent) {
        m_worldPose = {m_localPosition, m_localRotation, m_localScale};
    } else {
        // Rotations and scales are multiplied from the root down, so the parent's are where this
        // one's start. The position goes through each parent's local values from here up, as
        // TransformPoint does; starting from the parent's world position would round differently.
        const WorldPose& above = m_parent->worldPose();
        Vector3 position = m_localPosition;
        for (const Transform* t = m_parent; t; t = t->m_parent)
            position = t->m_localRotation * Vector3::Scale(t->m_localScale, position) + t->m_localPosition;
        // Scales multiply axis by axis, so the skew of a rotated child under an unevenly scaled
        // parent shows in localToWorldMatrix but not here.
        m_worldPose = {position, above.rotation * m_localRotation, Vector3::Scale(above.scale, m_localScale)};
    }
    m_worldPoseStale = false;
}

// Asking through version() refreshes the parent first, so a fresh sum never sits below a stale
// one. Local versions 3 at the root and 2 here give 5.
void Transform::RefreshVersionSum() const {
    m_versionSum = m_parent ? m_parent->version() + m_version : m_version;
    m_versionSumStale = false;
}

void Transform::MarkWorldStale() {
    // Separate reads clear the two flags, so one may be fresh while the other is stale. Stopping
    // on a single stale flag could leave an old value in a descendant.
    if (m_worldPoseStale && m_versionSumStale) return;
    m_worldPoseStale = true;
    m_versionSumStale = true;
    for (Transform* child : m_children) child->MarkWorldStale();
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = m_localRotation * Vector3::Scale(m_localScale, p) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down: ancestors first, then offset, rotation and scale. With
// position x = 10 and scale 2, 12 becomes (12 - 10) / 2 = 1. A zero scale has no inverse, so that
// axis yields 0 instead of infinity or NaN.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Vector3 unrotated = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = m_localRotation * Vector3::Scale(m_localScale, v);
    return m_parent ? m_parent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformVector(v) : v;
    Vector3 unrotated = Quaternion::Inverse(m_localRotation) * inParent;
    auto safeDiv = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Moving does not turn the transform, so rotation() on the next line still reads the old
    // value.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

// Puts the object in no scene; the caller adds it to a root list or frees it. m_version stays as
// it was, so the version sum may drop, which SetParent makes up for.
void Transform::DetachFromParent() {
    if (!m_parent) return;
    ++s_parentingVersion;
    MarkWorldStale();
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    for (const Transform* t = parent; t; t = t->m_parent) {
        if (t == this) throw std::invalid_argument("cannot parent '" + name() + "' under its own child");
    }
    // Taken while the old parents are still linked; the steps below change what these calls
    // return.
    const std::uint64_t before = version();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject& go = gameObject();
    Scene* previousScene = go.scene();

    if (!m_parent && go.m_scene) {
        go.m_scene->RemoveRoot(go);
        go.m_scene = nullptr;
    }
    DetachFromParent();
    ++s_parentingVersion;
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(this);
        MarkWorldStale();
    } else if (!go.isTemplate()) {
        go.m_scene = previousScene ? previousScene : SceneManager::ActiveSceneForNewObjects();
        if (go.m_scene) go.m_scene->AddRoot(go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = m_parent ? m_parent->lossyScale() : Vector3::one();
        auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
    }
    const std::uint64_t after = version();
    // The new chain may sum to less, yet version() has to rise. Going from 10 to 4 adds 6 + 1 and
    // ends at 11; going from 10 to 12 adds 1 and ends at 13. Descendants rise too, as their sums
    // include this one.
    m_version += (after > before ? 0 : before - after) + 1;
    MarkWorldStale();
    ++s_changeCount;
    MovedTransforms::Record(*this);
    // Comes last because OnEnable and OnDisable may run here and should see the finished links and
    // pose.
    World::Get().RefreshActivation(go);
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= m_children.size())
        throw std::out_of_range("child index " + std::to_string(index) + " of '" + name() + "' is out of range");
    return *m_children[index];
}

std::size_t Transform::GetSiblingIndex() const {
    if (!m_parent) {
        const Scene* scene = gameObject().scene();
        return scene ? scene->RootIndexOf(gameObject()) : 0;
    }
    const auto& siblings = m_parent->m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!m_parent) {
        if (Scene* scene = gameObject().scene()) scene->MoveRoot(gameObject(), index);
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C. Too
    // large an index means the end.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    ++s_parentingVersion;
    Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

// The first child with a matching name decides: a later sibling of the same name is not tried if
// the rest of the path fails. An empty path returns this transform, and "Arm/" finds the same as
// "Arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// The walk starts here, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
