#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

namespace {

constexpr std::uint64_t kFramesBetweenMeshSweeps = 120;
constexpr int kModeColour = 0, kModeSprite = 1, kModeFont = 2;

// The upper 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 inverse = model.inverse();
    // Column-major 3x3 of transpose(inverse): element (r, c) = inverse(c, r).
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[static_cast<std::size_t>(c * 3 + r)] = inverse.m[r * 4 + c];
    return n;
}

}  // namespace

GlRenderer::GlRenderer()
    : m_meshProgram(shaders::kMeshVertex, shaders::kMeshFragment),
      m_colorProgram(shaders::kColorVertex, shaders::kColorFragment),
      m_meshUniforms{m_meshProgram.Uniform("uViewProjection"), m_meshProgram.Uniform("uModel"),
                     m_meshProgram.Uniform("uNormalMatrix"),   m_meshProgram.Uniform("uColor"),
                     m_meshProgram.Uniform("uLit"),            m_meshProgram.Uniform("uTowardsLight"),
                     m_meshProgram.Uniform("uLightColor"),     m_meshProgram.Uniform("uAmbient")},
      m_colorUniforms{m_colorProgram.Uniform("uViewProjection"), m_colorProgram.Uniform("uMode"),
                      m_colorProgram.Uniform("uTexture")} {
    // A sun from above, in front and to the side, like a default scene light.
    SetLight(Quaternion::Euler(Vector3(50.0f, -30.0f, 0.0f)) * Vector3::forward(), Color(0.65f, 0.65f, 0.65f),
             Color(0.4f, 0.4f, 0.4f));
    m_colorProgram.Use();
    glUniform1i(m_colorUniforms.texture, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::SetLight(const Vector3& direction, const Color& light, const Color& ambient) {
    m_towardsLight = (-direction).normalized();
    m_lightColor = light;
    m_ambient = ambient;
}

void GlRenderer::RenderFrame(int drawableWidth, int drawableHeight) {
    m_builder.Build(m_list, drawableWidth, drawableHeight);
    m_target.Bind(drawableWidth, drawableHeight);
    m_stream.Upload(m_list.geometry.vertices());

    // Outside the camera's rectangle the screen is black (letterboxing).
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_list.hasCamera) DrawCameraView();

    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0.0f, static_cast<float>(drawableWidth), 0.0f,
                                                     static_cast<float>(drawableHeight), -1.0f, 1.0f);
    DrawCanvases(m_list.screenCanvases, pixels);

    m_target.Present();
    if (++m_frames % kFramesBetweenMeshSweeps == 0) m_meshes.ReleaseUnused();
}

void GlRenderer::DrawCameraView() {
    const Rect& r = m_list.viewportPixels;
    const int x = static_cast<int>(std::lround(r.xMin())), y = static_cast<int>(std::lround(r.yMin()));
    const int width = static_cast<int>(std::lround(r.xMax())) - x, height = static_cast<int>(std::lround(r.yMax())) - y;
    if (width <= 0 || height <= 0) return;

    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glViewport(x, y, width, height);
    const Color& bg = m_list.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Matrix4x4 viewProjection = m_list.projection * m_list.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // flat content such as quads and cones is seen from both sides
    glDisable(GL_BLEND);
    DrawMeshes(m_list.opaque, viewProjection);

    glEnable(GL_BLEND);
    DrawCommands(0, m_list.lineCommandCount, viewProjection);
    glDepthMask(GL_FALSE);
    DrawMeshes(m_list.transparent, viewProjection);
    DrawCanvases(m_list.worldCanvases, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProjection) {
    if (draws.empty()) return;
    m_meshProgram.Use();
    const MeshUniforms& u = m_meshUniforms;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(u.towardsLight, m_towardsLight.x, m_towardsLight.y, m_towardsLight.z);
    glUniform3f(u.lightColor, m_lightColor.r, m_lightColor.g, m_lightColor.b);
    glUniform3f(u.ambient, m_ambient.r, m_ambient.g, m_ambient.b);

    const Material* boundMaterial = nullptr;
    GLuint boundArray = 0;
    for (const MeshDraw& draw : draws) {
        if (draw.material != boundMaterial || !boundMaterial) {
            glUniform4f(u.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
            glUniform1i(u.lit, draw.lit ? 1 : 0);
            boundMaterial = draw.material;
        }
        const GlMeshCache::Buffers& buffers = m_meshes.Get(draw.mesh);
        if (buffers.vertexArray != boundArray) {
            glBindVertexArray(buffers.vertexArray);
            boundArray = buffers.vertexArray;
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, draw.model.m);
        const auto normalMatrix = NormalMatrix(draw.model);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.data());
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawCommands(std::size_t first, std::size_t count, const Matrix4x4& viewProjection) {
    if (count == 0) return;
    m_colorProgram.Use();
    glUniformMatrix4fv(m_colorUniforms.viewProjection, 1, GL_FALSE, viewProjection.m);
    m_stream.Bind();
    glActiveTexture(GL_TEXTURE0);
    const auto& commands = m_list.geometry.commands();
    for (std::size_t i = first; i < first + count; ++i) {
        const UiDrawCommand& command = commands[i];
        GLuint texture = 0;
        int mode = kModeColour;
        if (command.texture.kind == UiTexture::Kind::Sprite && command.texture.sprite) {
            texture = m_textures.Sprite(*command.texture.sprite);
            mode = texture ? kModeSprite : kModeColour;
        } else if (command.texture.kind == UiTexture::Kind::Font && command.texture.font) {
            texture = m_textures.Font(*command.texture.font);
            mode = kModeFont;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(m_colorUniforms.mode, mode);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.firstVertex), static_cast<GLsizei>(command.vertexCount));
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawCanvases(const std::vector<CanvasDraw>& canvases, const Matrix4x4& viewProjection) {
    for (const CanvasDraw& canvas : canvases) DrawCommands(canvas.firstCommand, canvas.commandCount, viewProjection);
}

}  // namespace engine::gl
