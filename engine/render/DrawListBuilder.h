#pragma once

#include <utility>
#include <vector>

#include "engine/render/CanvasGeometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class GameObject;
class Renderer;

// Gathers what the frame shows from the live scene: for the main camera its view, the meshes of
// enabled renderers on active objects that may be inside the view (opaque ones grouped by material and mesh, transparent ones
// far to near), every lit opaque mesh as a shadow caster (grouped by mesh), camera-facing line ribbons and particles; then the root canvases, world-space ones far to
// near and screen-space ones (nested ones too, as the event system sees them) by sorting order,
// their images and texts in hierarchy order.
class DrawListBuilder {
public:
    // The camera's rectangle follows engine::Screen's size.
    void Build(FrameDrawList& out);

private:
    void AddRenderer(FrameDrawList& out, Renderer& renderer);
    void AddCanvas(FrameDrawList& out, const Canvas& canvas, std::vector<CanvasDraw>& into);
    // `canvasScale`: the scale factor of a screen-space canvas (0 in world space). `pressed` is the
    // shrink of held controls above `object`, applied on top of the transforms.
    void AddCanvasElements(UiGeometry& out, const GameObject& object, float canvasScale, bool screenSpace,
                           const Matrix4x4& pressed);

    // Notes a change of screen size; true once the size has held for a moment.
    bool ScreenSettled();

    CanvasGeometryBuilder m_canvasBuilder;
    int m_screenWidth = -1;
    int m_screenHeight = -1;
    double m_resizedAt = -1e9;  // unscaled time of the last change of screen size
    bool m_screenSettled = true;
    Matrix4x4 m_viewProjection;
    Vector3 m_cameraRight, m_cameraUp;  // world space, for billboards
    float m_viewportHeight = 0.0f;
    std::vector<std::pair<float, Canvas*>> m_worldCanvases;  // view depth first, for sorting
    std::vector<Canvas*> m_screenCanvases;
};

}  // namespace engine
