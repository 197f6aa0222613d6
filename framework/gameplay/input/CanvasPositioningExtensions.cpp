/*
 * Converts positions by way of viewport coordinates, where 0 to 1 spans the view. The screen and
 * world conversions work out a viewport point and hand it to ViewportToCanvasPosition, which moves
 * the origin to the centre and scales by the canvas size. The random point goes the other way,
 * from viewport to world.
 */
#include "framework/gameplay/input/CanvasPositioningExtensions.h"

#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace {
// Throws rather than returning null, so callers use the result unchecked; operation names the
// caller in the message.
const engine::Camera& CameraOrMain(const engine::Camera* camera, const char* operation) {
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) {
        throw std::logic_error(std::string(operation) + " needs a camera and there is no main camera");
    }
    return *camera;
}
}  // namespace

engine::Vector3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::Canvas& canvas,
                                                                      const engine::Vector3& viewportPosition) {
    const engine::Vector2 size = canvas.size();
    // On an 800 x 600 canvas, viewport (0.75, 0.5) becomes (200, 0); the incoming z is dropped.
    return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0.0f};
}

engine::Vector3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::Canvas& canvas,
                                                                    const engine::Vector3& screenPosition) {
    const engine::Rect view = engine::Screen::gameView();
    // The view's own corner is subtracted first: with a view starting at x = 100 and 800 wide,
    // screen x 500 reads 0.5.
    const engine::Vector3 viewport((screenPosition.x - view.x) / view.width, (screenPosition.y - view.y) / view.height,
                                   0.0f);
    return ViewportToCanvasPosition(canvas, viewport);
}

engine::Vector3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::Canvas& canvas,
                                                                   const engine::Vector3& worldPosition,
                                                                   const engine::Camera* camera) {
    const engine::Camera& view = CameraOrMain(camera, "WorldToCanvasPosition");
    return ViewportToCanvasPosition(canvas, view.WorldToViewportPoint(worldPosition));
}

engine::Vector3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float zPos) {
    const engine::Camera& view = CameraOrMain(nullptr, "GetRandomVisableWorldPoint");
    engine::Vector3 point =
        view.ViewportToWorldPoint(engine::Vector3(engine::Random::value(), engine::Random::value(), 0.0f));
    point.z = zPos;
    return point;
}
