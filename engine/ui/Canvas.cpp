/*
 * Computes the scale and size of canvases and keeps a root screen-space canvas fitted to the game
 * view. LayOut fits the transform before it runs the layout pass, so elements are placed under the
 * current scale. That scale comes from the CanvasScaler on the same object and feeds both size()
 * and the transform, which is why the canvas size times its scale matches the view.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM_NAMES(engine::RenderMode, {"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                  {"WorldSpace", engine::RenderMode::WorldSpace});
ENGINE_ENUM_NAMES(engine::ScaleMode, {"ConstantPixelSize", engine::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", engine::ScaleMode::ScaleWithScreenSize});

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");
ENGINE_REGISTER_COMPONENT(CanvasScaler, "CanvasScaler");

void Canvas::Reflect(Fields& f) {
    f("m_RenderMode", m_RenderMode);
    f("m_SortingOrder", m_SortingOrder);
    f("m_worldSize", m_worldSize);
    f("m_worldCamera", m_worldCamera);
}

void Canvas::SetWorldCamera(Camera* camera) { m_worldCamera.Reset(camera); }

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent because one from this object would find this canvas itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>(true);
}

float Canvas::scaleFactor() const {
    if (m_RenderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = m_scaler.Get(gameObject());
    const Rect view = Screen::gameView();
    return scaler ? scaler->ScaleFactorFor(view.width, view.height) : 1.0f;
}

Vector2 Canvas::size() const {
    if (m_RenderMode == RenderMode::WorldSpace) {
        // A RectTransform on the object takes precedence over m_worldSize.
        if (const auto* rt = gameObject().GetComponent<RectTransform>()) return rt->sizeDelta();
        return m_worldSize;
    }
    const float s = scaleFactor();
    const Rect view = Screen::gameView();
    // A 1080 by 2400 view at scale 1.5 gives 720 by 1600 canvas units.
    return Vector2(view.width / s, view.height / s);
}

void Canvas::LayOut() {
    FitToScreen();
    m_layout.Run(transform());
}

void Canvas::FitToScreen() {
    if (m_RenderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    Transform& t = transform();
    const float s = scaleFactor();
    const Vector2 middle = Screen::gameView().center();
    const Vector3 centre(middle.x, middle.y, 0.0f);
    // A root canvas can still sit under a plain object. Once detached, the local values set below
    // are also its world values, as screen-pixel coordinates need.
    if (t.parent()) t.SetParent(nullptr, false);
    if (t.localPosition() != centre) t.SetLocalPosition(centre);
    if (t.localScale() != Vector3(s, s, 1.0f)) t.SetLocalScale(Vector3(s, s, 1.0f));
    if (t.localRotation() != Quaternion::identity()) t.SetLocalRotation(Quaternion::identity());
}

void CanvasScaler::Reflect(Fields& f) {
    f("m_UiScaleMode", m_UiScaleMode);
    f("m_ReferenceResolution", m_ReferenceResolution);
    f("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    f("m_ScaleFactor", m_ScaleFactor);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor;
    // A zero or negative reference side has no usable ratio or logarithm, so the scale falls back
    // to 1.
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1.0f;
    const float logWidth = std::log2(screenWidth / m_ReferenceResolution.x);
    const float logHeight = std::log2(screenHeight / m_ReferenceResolution.y);
    const float match = m_MatchWidthOrHeight < 0 ? 0 : (m_MatchWidthOrHeight > 1 ? 1 : m_MatchWidthOrHeight);
    // For ratios 2 (width) and 0.5 (height) the logs are 1 and -1: match 0 gives 2, match 1 gives
    // 0.5, and match 0.5 gives 1, where a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
