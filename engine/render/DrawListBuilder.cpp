/*
 * Turns the active objects of the world into one frame's draw list. A single walk reads the main
 * camera's matrices, culls and records meshes, writes lines and particles straight into the shared
 * geometry, and only collects canvases. After the walk the meshes and canvases are sorted, and
 * each canvas is turned into triangles by descending its object tree. The camera has to be read
 * first, because culling, depths, billboards and glyph sizes depend on it, and canvases have to
 * come last, because the line commands are counted as the leading part of the geometry.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LineRibbon.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBillboards.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// One shared instance that outlives the frame: draws may keep its address, and renderers without a
// material sort next to each other.
const Material& DefaultMaterial() {
    static const Material white;
    return white;
}

std::shared_ptr<const Mesh> MeshOf(const Renderer& renderer) {
    if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(&renderer)) return meshRenderer->mesh();
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return skinned->sharedMesh();
    return nullptr;
}

// Canvases inside a world-space canvas are part of its drawing, whatever their own mode.
bool UnderWorldCanvas(const Canvas& canvas) {
    // The search starts at the parent, so a world-space canvas does not count as being under
    // itself.
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        const auto* above = t->gameObject().GetComponent<Canvas>();
        if (above && above->renderMode() == RenderMode::WorldSpace) return true;
    }
    return false;
}

// Screen-space canvases nested in another are sorted and drawn on their own, as the event system
// hit-tests them.
bool DrawnOnItsOwn(const GameObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
}

// The camera looks along negative z in view space, so the sign is flipped to make points in front
// positive.
float DepthInView(const Matrix4x4& view, const Vector3& world) { return -view.MultiplyPoint3x4(world).z; }

// Bake heights for glyphs drawn scaled (on world-space canvases, or animated) come from this
// ladder, so that a notice growing or shrinking on screen reuses a handful of atlases instead of
// baking one per frame.
constexpr std::array<int, 19> kLadderBakeHeights = {8,  10, 12, 14, 16, 20,  24,  28,  32, 40,
                                                    48, 56, 64, 80, 96, 112, 128, 160, 192};

// How many screen pixels one local unit of a world-space canvas element covers vertically at its
// origin, seen through `viewProjection` on a viewport `viewportHeight` pixels tall.
float ScreenPixelsPerUnit(const Matrix4x4& viewProjection, float viewportHeight, const Matrix4x4& toWorld) {
    // Projects the element's origin and the point one unit above it and measures the gap.
    // Normalised coordinates span 2 over the viewport, hence the half: a gap of 0.1 on 1080 pixels
    // is 54 pixels per unit.
    const Vector4 a = viewProjection * Vector4(toWorld.MultiplyPoint3x4(Vector3::zero()), 1.0f);
    const Vector4 b = viewProjection * Vector4(toWorld.MultiplyPoint3x4(Vector3::up()), 1.0f);
    // Dividing by a w near zero or below would give a huge or mirrored gap. With 0 returned, the
    // ladder falls to its smallest height.
    if (a.w <= 1e-6f || b.w <= 1e-6f) return 0.0f;  // at or behind the eye
    const Vector2 ndcA(a.x / a.w, a.y / a.w), ndcB(b.x / b.w, b.y / b.w);
    return (ndcB - ndcA).magnitude() * 0.5f * viewportHeight;
}

// The ladder's height nearest to what glyphs `size` units tall need at `pixelsPerUnit`,
// expressed again as pixels per unit.
float LadderPixelsPerUnit(float pixelsPerUnit, float size) {
    // A size that is not positive would end in a division by zero below, so the scale passes
    // through unchanged.
    if (!(size > 0.0f)) return pixelsPerUnit;
    const float wanted = pixelsPerUnit * size;
    int best = kLadderBakeHeights.front();
    // At 1.5 pixels per unit and size 20 the wanted height is 30. Both 28 and 32 are 2 away, and
    // the strict comparison keeps the first, so the result is 28 / 20 = 1.4.
    for (const int height : kLadderBakeHeights)
        if (std::fabs(static_cast<float>(height) - wanted) < std::fabs(static_cast<float>(best) - wanted))
            best = height;
    return static_cast<float>(best) / size;
}

// A sphere around the mesh's bounds, in world space, against the six planes of the view volume
// (read off the rows of the view-projection matrix): false only when it lies wholly outside one.
bool MayBeVisible(const Matrix4x4& viewProjection, const Matrix4x4& model, const Bounds& bounds) {
    // The longest transformed axis scales the radius, since one sphere has to cover a stretched
    // mesh: a bounds diagonal of 2 under scale (1, 3, 1) gives radius 3.
    const Vector3 centre = model.MultiplyPoint3x4(bounds.center);
    const float scale =
        std::max({model.MultiplyVector(Vector3::right()).magnitude(), model.MultiplyVector(Vector3::up()).magnitude(),
                  model.MultiplyVector(Vector3::forward()).magnitude()});
    const float radius = bounds.size.magnitude() * 0.5f * scale;
    const Vector4 w = viewProjection.GetRow(3);
    for (int row = 0; row < 3; ++row) {
        const Vector4 r = viewProjection.GetRow(row);
        for (const float sign : {1.0f, -1.0f}) {
            // Adding a row to the w row gives one plane and subtracting it gives the opposite one.
            // The normals are not of unit length, so the radius below is multiplied by the
            // normal's length instead of normalising each plane.
            const Vector3 normal(w.x + sign * r.x, w.y + sign * r.y, w.z + sign * r.z);
            const float distance = Vector3::Dot(normal, centre) + w.w + sign * r.w;
            if (distance < -radius * normal.magnitude()) return false;
        }
    }
    return true;
}

// The world-space box around a mesh's bounds moved by `model`.
WorldBox WorldBoundsOf(const Matrix4x4& model, const Bounds& bounds) {
    // Absolute matrix entries add up how far each local half size reaches along each world axis,
    // which saves transforming eight corners. A quarter turn about z makes half sizes (1, 2, 0)
    // into (2, 1, 0).
    const Vector3 centre = model.MultiplyPoint3x4(bounds.center);
    const Vector3 half = bounds.size * 0.5f;
    const Vector3 extent(
        std::fabs(model.m[0]) * half.x + std::fabs(model.m[4]) * half.y + std::fabs(model.m[8]) * half.z,
        std::fabs(model.m[1]) * half.x + std::fabs(model.m[5]) * half.y + std::fabs(model.m[9]) * half.z,
        std::fabs(model.m[2]) * half.x + std::fabs(model.m[6]) * half.y + std::fabs(model.m[10]) * half.z);
    return {centre - extent, centre + extent};
}

// Has to be called before the caster is added to the list: an empty list is what marks the first
// box, which replaces the cleared bounds instead of being merged with them.
void AddToBox(FrameDrawList& out, const WorldBox& box) {
    if (out.shadowCasters.empty()) {
        out.casterBounds = box;
        return;
    }
    out.casterBounds.min = Vector3::Min(out.casterBounds.min, box.min);
    out.casterBounds.max = Vector3::Max(out.casterBounds.max, box.max);
}

}  // namespace

bool DrawListBuilder::ScreenSettled() {
    // While a window is being dragged to a new size, every frame has another size; baking glyphs
    // exactly for each would leave atlases behind by the hundred.
    constexpr double kSettleSeconds = 0.25;
    const double now = Time::unscaledTimePrecise();
    // Each change of size restarts the wait: after a resize seen at 10.0 s the result stays false
    // until 10.25 s.
    if (Screen::width() != m_screenWidth || Screen::height() != m_screenHeight) {
        if (m_screenWidth >= 0) m_resizedAt = now;  // the first size seen is no resize
        m_screenWidth = Screen::width();
        m_screenHeight = Screen::height();
    }
    return now - m_resizedAt >= kSettleSeconds;
}

void DrawListBuilder::Build(FrameDrawList& out) {
    out.Clear();
    m_screenSettled = ScreenSettled();
    m_worldCanvases.clear();
    m_screenCanvases.clear();

    // Without a main camera, renderers and world-space canvases are left out and only screen-space
    // canvases are drawn.
    if (const Camera* camera = Camera::main()) {
        out.hasCamera = true;
        out.view = camera->worldToCameraMatrix();
        out.projection = camera->projectionMatrix();
        out.cameraPosition = camera->transform().position();
        out.viewportPixels = camera->pixelRect();
        out.background = camera->backgroundColor();
        m_viewProjection = out.projection * out.view;
        // The rotation part of a view matrix is the inverse of the camera's, so its first two rows
        // are the camera's right and up axes in world space. Particle billboards are spanned by
        // them.
        const Vector4 right = out.view.GetRow(0), up = out.view.GetRow(1);
        m_cameraRight = Vector3(right.x, right.y, right.z);
        m_cameraUp = Vector3(up.x, up.y, up.z);
        m_viewportHeight = out.viewportPixels.height;
    }

    for (const auto& object : World::Get().objects()) {
        if (!object || object->isTemplate() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
                if (out.hasCamera && renderer->enabled()) AddRenderer(out, *renderer);
            } else if (auto* canvas = dynamic_cast<Canvas*>(component.get())) {
                // A canvas under a world-space one is reached through the outer canvas's children,
                // so collecting it here too would draw it twice.
                if (!canvas->enabled() || UnderWorldCanvas(*canvas)) continue;
                if (canvas->renderMode() == RenderMode::ScreenSpaceOverlay) m_screenCanvases.push_back(canvas);
                else if (out.hasCamera)
                    m_worldCanvases.emplace_back(DepthInView(out.view, canvas->transform().position()), canvas);
            }
        }
    }
    // Closes the last line command before counting, so that no canvas triangle can join it and
    // fall on the wrong side of the count.
    out.geometry.Break();
    out.lineCommandCount = out.geometry.commands().size();

    // Comparing addresses only serves to bring equal materials, and equal meshes within them, next
    // to each other; the order of the groups has no meaning.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.material != b.material ? a.material < b.material : a.mesh.get() < b.mesh.get();
    });
    std::sort(out.shadowCasters.begin(), out.shadowCasters.end(),
              [](const ShadowCaster& a, const ShadowCaster& b) { return a.mesh.get() < b.mesh.get(); });
    // The stable sort leaves draws of equal depth in the order of the walk, so they do not swap
    // places between frames while that order holds.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

    std::stable_sort(m_worldCanvases.begin(), m_worldCanvases.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : m_worldCanvases) AddCanvas(out, *entry.second, out.worldCanvases);
    // Canvases with equal sorting order keep the order of the walk, so the one found later is
    // drawn later.
    std::stable_sort(m_screenCanvases.begin(), m_screenCanvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (const Canvas* canvas : m_screenCanvases) AddCanvas(out, *canvas, out.screenCanvases);
}

// Sends a renderer down one of three paths: lines and particles append triangles at once, without
// the visibility test, while meshes become draws and, separately, shadow casters.
void DrawListBuilder::AddRenderer(FrameDrawList& out, Renderer& renderer) {
    const auto& materials = renderer.sharedMaterials();
    // Only the first material counts; an empty list or a null first entry falls back to the
    // default.
    const Material& material = !materials.empty() && materials.front() ? *materials.front() : DefaultMaterial();

    if (const auto* line = dynamic_cast<const LineRenderer*>(&renderer)) {
        AppendLineRibbon(*line, out.cameraPosition, material.color(), out.geometry);
        return;
    }
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(&renderer)) {
        AppendParticleBillboards(*particles, m_cameraRight, m_cameraUp, material.color(), out.geometry);
        return;
    }
    std::shared_ptr<const Mesh> mesh = MeshOf(renderer);
    if (!mesh || mesh->triangles().empty()) return;

    MeshDraw draw;
    draw.model = renderer.transform().localToWorldMatrix();
    // A wall just outside the view still throws its shadow into it.
    if (material.lit() && !material.transparent() && material.castShadows()) {
        AddToBox(out, WorldBoundsOf(draw.model, mesh->bounds()));
        out.shadowCasters.push_back({mesh, draw.model});
    }
    // This test has to stay below the caster block, or meshes outside the view would lose their
    // shadows.
    if (!MayBeVisible(m_viewProjection, draw.model, mesh->bounds())) return;
    draw.material = &material;
    draw.color = material.color();
    draw.lit = material.lit();
    draw.texture = material.texture();
    draw.textureScale = material.textureScale();
    // Depth is taken at the centre of the bounds, not at the object's origin, which may lie far
    // from the visible shape.
    draw.viewDepth = DepthInView(out.view, draw.model.MultiplyPoint3x4(mesh->bounds().center));
    // The mesh is moved only here because the lines above still read its bounds.
    draw.mesh = std::move(mesh);
    (material.transparent() ? out.transparent : out.opaque).push_back(std::move(draw));
}

// Breaking first gives the canvas commands of its own, even if its first texture equals the last
// one used. The growth of the command list is then its count: from 5 commands to 8 gives first 5,
// count 3. A canvas that added nothing is not recorded.
void DrawListBuilder::AddCanvas(FrameDrawList& out, const Canvas& canvas, std::vector<CanvasDraw>& into) {
    out.geometry.Break();
    CanvasDraw draw;
    draw.firstCommand = out.geometry.commands().size();
    const bool screenSpace = canvas.renderMode() == RenderMode::ScreenSpaceOverlay;
    AddCanvasElements(out.geometry, canvas.gameObject(), screenSpace ? canvas.scaleFactor() : 0.0f, screenSpace,
                      Matrix4x4::identity());
    draw.commandCount = out.geometry.commands().size() - draw.firstCommand;
    if (draw.commandCount > 0) into.push_back(draw);
}

// Draws an object and then its children, depth first, so that children land over their parent.
// `pressed` carries the shrinking of held controls further up. An object without a RectTransform
// draws nothing itself but still passes its children on.
void DrawListBuilder::AddCanvasElements(UiGeometry& out, const GameObject& object, float canvasScale, bool screenSpace,
                                        const Matrix4x4& pressed) {
    if (!object.activeInHierarchy()) return;
    Matrix4x4 visual = pressed;
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->rect();
        const Matrix4x4 local = object.transform().localToWorldMatrix();
        if (const auto* selectable = object.GetComponent<Selectable>();
            selectable && selectable->isActiveAndEnabled()) {
            // A held control and everything on it shrink about its centre.
            if (const float s = selectable->pressScaleNow(); s != 1.0f) {
                // The centre is taken after the outer shrinking, so nested held controls combine.
                // Moving it to the origin, scaling and moving back leaves it in place: at 0.9, a
                // point 100 pixels from the centre ends up 90 away.
                const Vector3 c = (visual * local).MultiplyPoint3x4(Vector3(r.center().x, r.center().y, 0.0f));
                visual =
                    Matrix4x4::Translate(c) * Matrix4x4::Scale(Vector3(s, s, s)) * Matrix4x4::Translate(-c) * visual;
            }
        }
        const Matrix4x4 toWorld = visual * local;
        // A screen-space matrix already yields pixels, so the length of its transformed up vector
        // is the scale. In the world, perspective has to be applied first.
        const float pixelsPerUnit = screenSpace ? toWorld.MultiplyVector(Vector3::up()).magnitude()
                                                : ScreenPixelsPerUnit(m_viewProjection, m_viewportHeight, toWorld);
        // Glyphs at their canvas's own scale are baked at their exact size on screen and put on
        // whole pixels; scaled ones (animated, pressed, in the world, or on a screen being
        // resized) take the nearest ladder height.
        const bool atCanvasScale =
            screenSpace && m_screenSettled && std::fabs(pixelsPerUnit - canvasScale) <= 1e-3f * canvasScale;
        // The ladder holds heights in pixels, so it needs the glyph size as well as the scale; two
        // font sizes on one element can land on different steps.
        auto glyphPixelsPerUnit = [&](float size) {
            return atCanvasScale ? pixelsPerUnit : LadderPixelsPerUnit(pixelsPerUnit, size);
        };
        const Shadow* shadow = object.GetComponent<Shadow>();
        if (shadow && !shadow->isActiveAndEnabled()) shadow = nullptr;
        // Reads through `shadow`, so it may be called only where that is not null. The alphas
        // multiply to let a shadow fade with its graphic: 0.5 on a graphic at 0.4 gives 0.2.
        auto shadowColour = [&](const Graphic& g) {
            Color c = shadow->effectColor();
            c.a *= g.color().a;
            return c;
        };
        // The offset is applied before `toWorld`, in the element's own units, so it turns and
        // scales with the element. Image shadows get the plain `toWorld` together with the Shadow.
        const Matrix4x4 shadowToWorld =
            shadow
                ? toWorld * Matrix4x4::Translate(Vector3(shadow->effectDistance().x, shadow->effectDistance().y, 0.0f))
                : toWorld;

        // Components are drawn in their order on the object, and each shadow goes in just before
        // its graphic so that it lies beneath.
        for (const auto& component : object.components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get()); image && image->enabled()) {
                if (shadow) m_canvasBuilder.AddImageShadow(out, *shadow, *image, r, toWorld, pixelsPerUnit);
                m_canvasBuilder.AddImage(out, *image, r, toWorld, pixelsPerUnit);
            } else if (const auto* text = dynamic_cast<const Text*>(component.get());
                       text && text->enabled() && text->fontSize() > 0) {
                const float ppu = glyphPixelsPerUnit(static_cast<float>(text->fontSize()));
                if (shadow)
                    m_canvasBuilder.AddText(out, *text, r, shadowToWorld, ppu, atCanvasScale, shadowColour(*text));
                m_canvasBuilder.AddText(out, *text, r, toWorld, ppu, atCanvasScale, text->color());
            } else if (const auto* icon = dynamic_cast<const Icon*>(component.get()); icon && icon->enabled()) {
                // An icon has no font size here, so the shorter side of its rectangle stands in
                // for one.
                const float ppu = glyphPixelsPerUnit(std::min(r.width, r.height));
                if (shadow)
                    m_canvasBuilder.AddIcon(out, *icon, r, shadowToWorld, ppu, atCanvasScale, shadowColour(*icon));
                m_canvasBuilder.AddIcon(out, *icon, r, toWorld, ppu, atCanvasScale, icon->color());
            }
        }
    }
    for (const Transform* child : object.transform().children()) {
        // Such a canvas gets its own entry from the walk in Build. A disabled one is skipped there
        // and here alike, which hides everything below it.
        if (screenSpace && DrawnOnItsOwn(child->gameObject())) continue;
        // Children receive `visual`, not `toWorld`: their own world matrices already contain this
        // object's, and passing it on would apply it twice.
        AddCanvasElements(out, child->gameObject(), canvasScale, screenSpace, visual);
    }
}

}  // namespace engine
