#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/CachedComponent.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutPass.h"

namespace engine {

class Camera;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// Root of a UI tree. A screen-space canvas covers the screen: its transform is kept at the screen
// centre and scaled by its CanvasScaler, so the world space of its elements is screen pixels.
// A world-space canvas is placed like any object and drawn in the 3D view of its camera.
class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    // A canvas under another canvas is a nested part of it, not a root.
    bool isRootCanvas() const;
    // The camera a world-space canvas is seen and touched through.
    Camera* worldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // Pixels per canvas unit (the scaler's factor for the game view's size; 1 without a scaler or in
    // world space).
    float scaleFactor() const;
    // Size of the canvas rectangle in canvas units: a screen-space canvas covers the game view.
    Vector2 size() const;

    // The layout pass of a root canvas: keeps the transform of a screen-space one on the game view,
    // then places every element of its tree.
    void LayOut();

    void Reflect(Fields& f) override;

private:
    void FitToScreen();

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    int m_SortingOrder = 0;
    Vector2 m_worldSize{100, 100};
    Ref<Camera> m_worldCamera;
    CachedComponent<CanvasScaler> m_scaler;
    LayoutPass m_layout;
};

}  // namespace engine
