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
// far to near), every lit opaque mesh as a shadow caster (grouped by mesh) and camera-facing line ribbons; then the root canvases, world-space ones far to
// near and screen-space ones (nested ones too, as the event system sees them) by sorting order,
// their images and texts in hierarchy order.
class DrawListBuilder {
public:
    // The camera's rectangle follows engine::Screen's size.
    void Build(FrameDrawList& out);

private:
    void AddRenderer(FrameDrawList& out, Renderer& renderer);
    void AddCanvas(FrameDrawList& out, const Canvas& canvas, std::vector<CanvasDraw>& into);
    // `pixelsPerUnit`: the canvas's scale for screen-space canvases; world-space elements ignore it
    // and bake their texts for the size they have on screen.
    void AddCanvasElements(UiGeometry& out, const GameObject& object, float pixelsPerUnit, bool screenSpace);

    CanvasGeometryBuilder m_canvasBuilder;
    Matrix4x4 m_viewProjection;
    float m_viewportHeight = 0.0f;
    std::vector<std::pair<float, Canvas*>> m_worldCanvases;  // view depth first, for sorting
    std::vector<Canvas*> m_screenCanvases;
};

}  // namespace engine
