#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

namespace {

constexpr std::uint64_t kFramesBetweenMeshSweeps = 120;
constexpr int kModeColour = 0, kModeSprite = 1, kModeFont = 2;

// One instance: the model matrix, then the upper 3x3 of its inverse transpose, which keeps normals
// perpendicular under non-uniform scale. Both column-major.
void AppendInstance(const Matrix4x4& model, std::vector<float>& out) {
    out.insert(out.end(), model.m, model.m + 16);
    const Matrix4x4 inverse = model.inverse();
    // transpose(inverse) at (row r, column c) is inverse at (c, r), stored at r * 4 + c.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out.push_back(inverse.m[r * 4 + c]);
}

}  // namespace

GlRenderer::GlRenderer()
    : m_meshProgram(shaders::kMeshVertex, shaders::kMeshFragment),
      m_colorProgram(shaders::kColorVertex, shaders::kColorFragment),
      m_meshUniforms{m_meshProgram.Uniform("uViewProjection"), m_meshProgram.Uniform("uColor"),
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
    glGenBuffers(1, &m_instanceBuffer);
}

GlRenderer::~GlRenderer() { glDeleteBuffers(1, &m_instanceBuffer); }

void GlRenderer::UploadInstances() {
    m_instances.clear();
    for (const auto* draws : {&m_list.opaque, &m_list.transparent})
        for (const MeshDraw& draw : *draws) AppendInstance(draw.model, m_instances);
    const std::size_t bytes = m_instances.size() * sizeof(float);
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    if (bytes > m_instanceCapacityBytes) m_instanceCapacityBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacityBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());
}

void GlRenderer::SetLight(const Vector3& direction, const Color& light, const Color& ambient) {
    m_towardsLight = (-direction).normalized();
    m_lightColor = light;
    m_ambient = ambient;
}

void GlRenderer::RenderFrame(int drawableWidth, int drawableHeight) {
    m_builder.Build(m_list);
    m_target.Bind(drawableWidth, drawableHeight);
    m_stream.Upload(m_list.geometry.vertices());
    UploadInstances();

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
    DrawMeshes(m_list.opaque, 0, viewProjection);

    glEnable(GL_BLEND);
    DrawCommands(0, m_list.lineCommandCount, viewProjection);
    glDepthMask(GL_FALSE);
    DrawMeshes(m_list.transparent, m_list.opaque.size(), viewProjection);
    DrawCanvases(m_list.worldCanvases, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, std::size_t firstInstance, const Matrix4x4& viewProjection) {
    if (draws.empty()) return;
    m_meshProgram.Use();
    const MeshUniforms& u = m_meshUniforms;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(u.towardsLight, m_towardsLight.x, m_towardsLight.y, m_towardsLight.z);
    glUniform3f(u.lightColor, m_lightColor.r, m_lightColor.g, m_lightColor.b);
    glUniform3f(u.ambient, m_ambient.r, m_ambient.g, m_ambient.b);

    for (std::size_t begin = 0; begin < draws.size();) {
        const MeshDraw& first = draws[begin];
        std::size_t end = begin + 1;
        while (end < draws.size() && draws[end].mesh == first.mesh && draws[end].material == first.material) ++end;

        glUniform4f(u.color, first.color.r, first.color.g, first.color.b, first.color.a);
        glUniform1i(u.lit, first.lit ? 1 : 0);
        const GlMeshCache::Buffers& buffers = m_meshes.Get(first.mesh);
        glBindVertexArray(buffers.vertexArray);
        GlMeshCache::PointAtInstances(m_instanceBuffer, firstInstance + begin);
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
        begin = end;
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
