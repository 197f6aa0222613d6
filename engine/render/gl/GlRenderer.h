#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine::gl {

// The OpenGL 3.3 core renderer. Each frame: the whole drawable black, the main camera's rectangle
// cleared to its background; opaque meshes, line ribbons, transparent meshes and world-space
// canvases (blended, far to near) in the camera's view; then screen-space canvases over everything
// in sorting order.
class GlRenderer : public RenderBackend {
public:
    // Needs a current GL 3.3 core context. Throws std::runtime_error when the shaders do not build.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderFrame(int drawableWidth, int drawableHeight) override;
    FrameImage ReadLastFrame() override { return m_target.Read(); }

    // The scene's light: the direction its rays travel, and the ambient level.
    void SetLight(const Vector3& direction, const Color& light, const Color& ambient);

private:
    void DrawCameraView();
    void UploadInstances();
    // Runs of draws that share mesh and material go out as one instanced draw each; the draws'
    // instance data starts at `firstInstance` of the frame's instance buffer.
    void DrawMeshes(const std::vector<MeshDraw>& draws, std::size_t firstInstance, const Matrix4x4& viewProjection);
    void DrawCommands(std::size_t first, std::size_t count, const Matrix4x4& viewProjection);
    void DrawCanvases(const std::vector<CanvasDraw>& canvases, const Matrix4x4& viewProjection);

    struct MeshUniforms {
        GLint viewProjection, color, lit, towardsLight, lightColor, ambient;
    };
    struct ColorUniforms {
        GLint viewProjection, mode, texture;
    };

    GlProgram m_meshProgram;
    GlProgram m_colorProgram;
    MeshUniforms m_meshUniforms;
    ColorUniforms m_colorUniforms;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    GlStreamBuffer m_stream;
    GlFrameTarget m_target;
    DrawListBuilder m_builder;
    FrameDrawList m_list;
    std::uint64_t m_frames = 0;
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacityBytes = 0;
    std::vector<float> m_instances;  // opaque draws, then transparent ones

    Vector3 m_towardsLight;
    Color m_lightColor;
    Color m_ambient;
};

}  // namespace engine::gl
