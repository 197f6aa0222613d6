#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/ShadowFit.h"

namespace engine {

class FontAtlas;
class Material;

// One mesh to draw with one material's colour and texture.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;  // batching key only
    Matrix4x4 model;
    Color color;
    bool lit = true;
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.0f;
    // Distance of the mesh's centre in front of the camera, for back-to-front blending.
    float viewDepth = 0.0f;
};

// A mesh drawn into the sun's shadow map: every lit opaque mesh whose material casts shadows,
// seen by the camera or not.
struct ShadowCaster {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 model;
};

// Vertex of UI elements and line ribbons: both are unlit, coloured and possibly textured.
struct ColorVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Which texture a run of UI triangles samples. Pointers are valid for the frame the list was built in.
struct UiTexture {
    enum class Kind { None, Sprite, Font };
    Kind kind = Kind::None;
    const std::string* sprite = nullptr;  // asset path of a PNG
    const FontAtlas* font = nullptr;

    bool operator==(const UiTexture& other) const {
        return kind == other.kind && font == other.font &&
               (sprite == other.sprite || (sprite && other.sprite && *sprite == *other.sprite));
    }
};

// A run of triangles (three vertices each) sharing one texture.
struct UiDrawCommand {
    UiTexture texture;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};

// The commands of one root canvas, in draw order.
struct CanvasDraw {
    std::size_t firstCommand = 0;
    std::size_t commandCount = 0;
};

// Triangles collected for UI and lines: vertices, and commands that split them by texture.
class UiGeometry {
public:
    void Clear();
    void AddTriangle(const ColorVertex& a, const ColorVertex& b, const ColorVertex& c, const UiTexture& texture);
    // A convex polygon as a fan around its first vertex.
    void AddFan(const ColorVertex* vertices, std::size_t count, const UiTexture& texture);
    // Ends the current command so that the next triangle starts a new one.
    void Break() { m_open = false; }

    const std::vector<ColorVertex>& vertices() const { return m_vertices; }
    const std::vector<UiDrawCommand>& commands() const { return m_commands; }

private:
    std::vector<ColorVertex> m_vertices;
    std::vector<UiDrawCommand> m_commands;
    bool m_open = false;
};

// Everything one frame draws, gathered from the scene without touching the GPU.
struct FrameDrawList {
    bool hasCamera = false;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    Rect viewportPixels;  // the camera's rectangle, inside the game view
    // The main camera's, made into the screen's gradient; kept from the last frame that had a camera,
    // so a scene change does not flash another colour.
    Color background{0.19f, 0.30f, 0.47f, 1.0f};

    std::vector<MeshDraw> opaque;             // grouped by material, then mesh
    std::vector<MeshDraw> transparent;        // far to near
    std::vector<ShadowCaster> shadowCasters;  // grouped by mesh
    WorldBox casterBounds;                    // around every caster; meaningless without casters
    UiGeometry geometry;                      // line ribbons first, then canvases
    std::size_t lineCommandCount = 0;
    std::vector<CanvasDraw> worldCanvases;   // far to near
    std::vector<CanvasDraw> screenCanvases;  // by sorting order

    // Keeps the storage, so a steady scene allocates nothing frame after frame.
    void Clear();
};

// Per-instance data of mesh draws, column-major: the model matrix (16 floats), then the upper 3x3
// of its inverse transpose (9), which keeps normals perpendicular under non-uniform scale.
inline constexpr int kInstanceFloats = 16 + 9;
// The instances of the opaque draws, then the transparent ones, then the shadow casters (whose
// normal matrices are left zero: depth needs none).
void PackInstances(const FrameDrawList& list, std::vector<float>& out);

}  // namespace engine
