#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace engine {

namespace {

// Extents grow in steps of this share, so a camera gliding along the level keeps one size.
constexpr float kExtentStep = 1.0f / 8.0f;
constexpr float kDepthMargin = 0.5f;  // metres beyond the scene, so its outermost faces are not clipped

// The part of the segment a..b inside the box (slab test), as parameters along it.
bool ClipToBox(const Vector3& a, const Vector3& b, const WorldBox& box, float& enter, float& leave) {
    enter = 0.0f;
    leave = 1.0f;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float delta = to[axis] - from[axis];
        if (std::fabs(delta) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - from[axis]) / delta, t1 = (hi[axis] - from[axis]) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool InsideClipVolume(const Matrix4x4& viewProjection, const Vector3& p) {
    const Vector4 c = viewProjection * Vector4(p.x, p.y, p.z, 1.0f);
    return c.w > 0.0f && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
}

std::array<Vector3, 8> Corners(const WorldBox& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] = {i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                                i & 4 ? box.max.z : box.min.z};
    return corners;
}

// Rounds an extent up to the next step of kExtentStep in powers of two, such as 8, 9, 10 ... 16, 18.
float SteppedExtent(float extent) {
    const float octave = std::exp2(std::floor(std::log2(std::max(extent, 1e-3f))));
    const float step = octave * kExtentStep;
    return std::ceil(extent / step) * step;
}

}  // namespace

std::optional<ShadowView> FitShadowView(const Matrix4x4& cameraViewProjection, const WorldBox& scene,
                                        const Vector3& sunDirection, int mapSize) {
    // What the camera sees of the scene: its four corner edges clipped to the box, and the box's
    // corners inside the view (for a scene smaller than the view).
    const Matrix4x4 toWorld = cameraViewProjection.inverse();
    std::vector<Vector3> seen;
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            const Vector3 nearPoint = toWorld.MultiplyPoint({x, y, -1.0f});
            const Vector3 farPoint = toWorld.MultiplyPoint({x, y, 1.0f});
            float enter = 0.0f, leave = 1.0f;
            if (!ClipToBox(nearPoint, farPoint, scene, enter, leave)) continue;
            seen.push_back(nearPoint + (farPoint - nearPoint) * enter);
            seen.push_back(nearPoint + (farPoint - nearPoint) * leave);
        }
    }
    const auto sceneCorners = Corners(scene);
    for (const Vector3& corner : sceneCorners)
        if (InsideClipVolume(cameraViewProjection, corner)) seen.push_back(corner);
    if (seen.empty()) return std::nullopt;

    const Vector3 up = std::fabs(sunDirection.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4x4 lightView = Matrix4x4::WorldToView(Vector3::zero(), Quaternion::LookRotation(sunDirection, up));
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const Vector3& p : seen) {
        const Vector3 v = lightView.MultiplyPoint3x4(p);
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Vector3 sceneLo(1e30f, 1e30f, 1e30f), sceneHi(-1e30f, -1e30f, -1e30f);
    for (const Vector3& corner : sceneCorners) {
        const Vector3 v = lightView.MultiplyPoint3x4(corner);
        sceneLo = Vector3::Min(sceneLo, v);
        sceneHi = Vector3::Max(sceneHi, v);
    }
    // Sideways: no wider than the scene itself.
    lo.x = std::max(lo.x, sceneLo.x), lo.y = std::max(lo.y, sceneLo.y);
    hi.x = std::min(hi.x, sceneHi.x), hi.y = std::min(hi.y, sceneHi.y);

    // One square extent, stepped, and a corner on whole texels.
    const float extent = SteppedExtent(std::max({hi.x - lo.x, hi.y - lo.y, 0.01f}));
    const float texel = extent / static_cast<float>(mapSize);
    const float centreX = (lo.x + hi.x) * 0.5f, centreY = (lo.y + hi.y) * 0.5f;
    const float left = std::floor((centreX - extent * 0.5f) / texel) * texel;
    const float bottom = std::floor((centreY - extent * 0.5f) / texel) * texel;

    // View space looks down -z: the nearest caster to the sun has the largest z.
    const float nearPlane = -sceneHi.z - kDepthMargin, farPlane = -sceneLo.z + kDepthMargin;
    ShadowView view;
    view.viewProjection =
        Matrix4x4::Orthographic(left, left + extent, bottom, bottom + extent, nearPlane, farPlane) * lightView;
    view.texelMetres = texel;
    return view;
}

}  // namespace engine
