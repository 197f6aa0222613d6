/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a transform
 * position. rect() climbs through ParentRect until a root canvas or a missing parent RectTransform
 * ends the chain, while RectWithin and ApplyWithin take the parent's rectangle from the caller.
 * The position last written to the transform is remembered, which lets ApplyWithin tell a move
 * made by other code from a change in the layout values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform");

void RectTransform::Reflect(Fields& f) {
    f("m_AnchorMin", m_AnchorMin);
    f("m_AnchorMax", m_AnchorMax);
    f("m_Pivot", m_Pivot);
    f("m_AnchoredPosition", m_AnchoredPosition);
    f("m_SizeDelta", m_SizeDelta);
}

const Canvas* RectTransform::RootCanvas() const {
    const auto* canvas = m_canvas.Get(gameObject());
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    if (parent) {
        if (const auto* rt = m_parentRect.Get(parent->gameObject())) return rt->rect();
    }
    return Rect(0, 0, 0, 0);
}

Rect RectTransform::rect() const {
    if (const Canvas* canvas = RootCanvas()) {
        const Vector2 size = canvas->size();
        return Rect(-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y);
    }
    return RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    // Anchors 0 to 1 with a size delta of -20 in a parent 400 wide give 400 * 1 - 20 = 380. With
    // equal anchors the parent's size drops out and the delta is the whole size.
    const Vector2 size(parent.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x,
                       parent.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y);
    return Rect(-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // Where the pivot sits when the anchored position is zero, in the parent's local space.
    const float ax = m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x;
    const float ay = m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y;
    return Vector2(parent.x + parent.width * ax, parent.y + parent.height * ay);
}

Vector2 RectTransform::anchoredPosition() {
    // Applying first picks up a transform moved since the last layout, so the value returned
    // matches where the element is.
    Apply();
    return m_AnchoredPosition;
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    const Rect parent = ParentRect();
    // Solves RectWithin for the size delta: a width of 300 in a parent 400 wide with anchors 0 to
    // 0.5 needs 300 - 400 * 0.5 = 100. It holds for the parent's present size; stretched anchors
    // still follow later resizes.
    m_SizeDelta = Vector2(size.x - parent.width * (m_AnchorMax.x - m_AnchorMin.x),
                          size.y - parent.height * (m_AnchorMax.y - m_AnchorMin.y));
    Apply();
}

void RectTransform::Apply() {
    if (RootCanvas()) return;
    ApplyWithin(ParentRect());
}

void RectTransform::ApplyWithin(const Rect& parent) {
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    const Vector2 reference = AnchorReference(parent);
    // Before the first write there is nothing to compare with, so the stored anchored position
    // wins over the transform's.
    if (m_written && local != m_lastWritten) {
        // Someone moved the transform itself: that placement wins.
        m_AnchoredPosition = Vector2(local.x - reference.x, local.y - reference.y);
    }
    const Vector3 wanted(reference.x + m_AnchoredPosition.x, reference.y + m_AnchoredPosition.y, local.z);
    if (wanted != local) t.SetLocalPosition(wanted);
    m_lastWritten = wanted;
    m_written = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), t.TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
            t.TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), t.TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

}  // namespace engine
