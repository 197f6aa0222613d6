#pragma once

#include <memory>
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine::gl {

// The OpenGL 3.3 core (and ES 3.0) renderer. Each frame: the sun's shadow map from every lit
// opaque mesh, fitted to what the main camera sees; the whole drawable filled with the background
// gradient (the bars beside the game view too); in the main camera's rectangle the opaque meshes
// (lit, shadowed, textured, fogged), line ribbons, transparent meshes and world-space canvases
// (blended, far to near); then screen-space canvases over everything in sorting order. Drawn
// multisampled into an sRGB-encoded target, then copied to the window.
class GlRenderer : public RenderBackend {
public:
    // Needs a current GL 3.3 core context. Throws std::runtime_error when the shaders do not build.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderFrame(int drawableWidth, int drawableHeight) override;
    FrameImage ReadLastFrame() override { return m_target.Read(); }

    const SceneLighting& lighting() const { return m_lighting; }
    void SetLighting(const SceneLighting& lighting);
    // GL draw calls the last frame issued, by pass.
    struct DrawCalls {
        int shadow = 0;  // meshes into the sun's shadow map
        int meshes = 0;  // meshes in the camera's view
        int flat = 0;    // the background, line ribbons and canvases
        int total() const { return shadow + meshes + flat; }
    };
    const DrawCalls& drawCalls() const { return m_drawCalls; }
    // Samples per pixel the frame is drawn with.
    int samples() const { return m_target.samples(); }

private:
    void UploadInstances();
    void DrawShadowPass(const ShadowView& view);
    void DrawBackground(int width, int height);
    void DrawCameraView(const std::optional<ShadowView>& shadow);
    void SetMeshUniforms(const Matrix4x4& viewProjection, const std::optional<ShadowView>& shadow);
    // Runs of draws that share mesh and material go out as one instanced draw each; the draws'
    // instance data starts at `firstInstance` of the frame's instance buffer.
    void DrawMeshes(const std::vector<MeshDraw>& draws, std::size_t firstInstance);
    void DrawCommands(std::size_t first, std::size_t count, const Matrix4x4& viewProjection);
    void DrawCanvases(const std::vector<CanvasDraw>& canvases, const Matrix4x4& viewProjection);

    struct MeshUniforms {
        GLint viewProjection, shadowMatrix, shadowNormalOffset, color, lit, textured, texture, textureScale, shadowed,
            shadowMap, shadowTexel, towardsSun, sunColor, skyColor, groundColor, rimColor, cameraPosition, fogColor,
            fogRange;
    };
    struct ColorUniforms {
        GLint viewProjection, mode, texture;
    };

    GlProgram m_meshProgram;
    GlProgram m_shadowProgram;
    GlProgram m_colorProgram;
    MeshUniforms m_meshUniforms;
    GLint m_shadowViewProjection;
    ColorUniforms m_colorUniforms;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    GlStreamBuffer m_stream;
    GlStreamBuffer m_background;
    std::vector<ColorVertex> m_backgroundVertices;
    GlFrameTarget m_target;
    GlShadowMap m_shadowMap;
    DrawListBuilder m_builder;
    FrameDrawList m_list;
    std::uint64_t m_frames = 0;
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacityBytes = 0;
    std::vector<float> m_instances;  // opaque draws, transparent ones, shadow casters
    DrawCalls m_drawCalls;

    SceneLighting m_lighting;
};

}  // namespace engine::gl
