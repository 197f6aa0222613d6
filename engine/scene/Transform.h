#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/MovedTransforms.h"

namespace engine {

// Where a transform is in the world: what position(), rotation() and lossyScale() say.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Position, rotation and scale relative to the parent, and the place among the parent's children.
// World values are derived from the chain of parents when asked for, and kept until this transform
// or an ancestor changes.
class Transform : public Component {
public:
    ~Transform() override { MovedTransforms::Forget(*this); }

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Touch();
    }
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        Touch();
    }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return worldPose().position; }
    Quaternion rotation() const { return worldPose().rotation; }
    Vector3 lossyScale() const { return worldPose().scale; }
    // All three, worked out once after each change of this transform or of an ancestor.
    const WorldPose& worldPose() const {
        if (m_worldPoseStale) RefreshWorldPose();
        return m_worldPose;
    }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return m_parent; }
    Transform& root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return m_children.size(); }
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Increases on every change of this transform's local values or of any ancestor's.
    // Physics and renderers compare it to know when to resync.
    std::uint64_t version() const {
        if (m_versionSumStale) RefreshVersionSum();
        return m_versionSum;
    }
    // Increases whenever any transform gets another parent or another place among its siblings:
    // while it stands still, whatever hangs above an object is what hung there before, and every
    // transform's children are the same, in the same order.
    static std::uint64_t parentingVersion();
    // Increases on every change of any transform: while it stands still, nothing has moved.
    static std::uint64_t changeCount() { return s_changeCount; }

private:
    friend class GameObject;
    friend class World;
    friend class MovedTransforms;
    void Touch() {
        ++m_version;
        ++s_changeCount;
        MarkWorldStale();
        MovedTransforms::Record(*this);
    }
    void DetachFromParent();
    // After a change of this transform's local values or parent: its world values and those of
    // everything below it are worked out again when next asked for.
    void MarkWorldStale();
    void RefreshWorldPose() const;
    void RefreshVersionSum() const;

    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    std::uint64_t m_version = 0;
    std::uint64_t m_movedSeq = 0;  // this transform's entry in the log of moved transforms, if any
    // World values as last worked out. Whatever is stale here is stale in every descendant too,
    // so that marking a subtree stops where it already is, and a fresh value may build on its
    // parent's.
    mutable WorldPose m_worldPose;
    mutable std::uint64_t m_versionSum = 0;  // m_version summed up the parents
    mutable bool m_worldPoseStale = true;
    mutable bool m_versionSumStale = true;
    static inline std::uint64_t s_changeCount = 0;
};

}  // namespace engine
