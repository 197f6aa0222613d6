#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/CachedComponent.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

class Canvas;

// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of its own rectangle), the anchored position of the pivot and the size beyond the
// anchors. The element's transform local position is kept in step with the anchored position, so
// code may place an element either way (moving the transform moves the anchored position).
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    Vector2 pivot() const { return m_Pivot; }
    Vector2 sizeDelta() const { return m_SizeDelta; }
    Vector2 anchoredPosition();
    void SetAnchorMin(Vector2 v) {
        m_AnchorMin = v;
        Apply();
    }
    void SetAnchorMax(Vector2 v) {
        m_AnchorMax = v;
        Apply();
    }
    void SetPivot(Vector2 v) {
        m_Pivot = v;
        Apply();
    }
    void SetSizeDelta(Vector2 v) {
        m_SizeDelta = v;
        Apply();
    }
    void SetAnchoredPosition(Vector2 v) {
        m_AnchoredPosition = v;
        Apply();
    }
    void SetSizeWithCurrentAnchors(Vector2 size);

    // The element's rectangle in its own local space (relative to its pivot).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. For screen-space
    // canvases world space is screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;

    // Re-derives the local position from the anchored position (after a parent resize) and picks up
    // a local position that code set directly.
    void Apply();

    void Reflect(Fields& f) override;

private:
    friend class LayoutPass;
    // The canvas on this element when it is a root canvas, whose rectangle is the canvas's own.
    const Canvas* RootCanvas() const;
    Rect ParentRect() const;
    Rect RectWithin(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    void ApplyWithin(const Rect& parent);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};
    Vector3 m_lastWritten{0, 0, 0};
    bool m_written = false;
    CachedComponent<Canvas> m_canvas;
    CachedComponent<RectTransform> m_parentRect;
};

}  // namespace engine
