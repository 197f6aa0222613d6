/*
 * Draws one frame from a freshly built draw list. RenderFrame uploads the flat geometry and
 * instance data first, since the later passes index into those shared buffers, then runs the
 * shadow pass, background, camera view and screen canvases, and presents the result. Meshes are
 * drawn as instanced runs through the mesh and shadow programs, everything flat through the colour
 * program. GL state carries over from pass to pass, so each pass sets what it depends on and the
 * order of steps matters.
 */
#include "engine/render/gl/GlRenderer.h"

#include <cmath>

#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

namespace {

// The sweep walks the whole mesh cache, so it runs on frames 120, 240 and so on instead of each
// frame.
constexpr std::uint64_t kFramesBetweenMeshSweeps = 120;
constexpr int kModeColour = 0, kModeSprite = 1, kModeFont = 2;
constexpr GLint kMaterialTextureUnit = 0, kShadowMapUnit = 1;
// Receivers look their shadow up this many map texels off their surface.
constexpr float kShadowNormalOffsetTexels = 1.5f;
// Slope-scaled and constant depth bias of the casters, in GL's polygon-offset units.
constexpr float kShadowSlopeBias = 2.0f, kShadowConstantBias = 2.0f;

// Clip space (-1..1) to texture space (0..1) on every axis.
Matrix4x4 ClipToTexture() { return Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}); }

void SetRgb(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// Runs of equal keys in a sorted list, as [begin, end) pairs handed to `draw`.
template <class List, class SameRun, class Draw>
void ForEachRun(const List& list, SameRun same, Draw draw) {
    // Each element is compared with the first of its run, and only neighbours are joined: keys A A
    // B A give [0,2), [2,3) and [3,4). List order is therefore kept, and an empty list draws
    // nothing.
    for (std::size_t begin = 0; begin < list.size();) {
        std::size_t end = begin + 1;
        while (end < list.size() && same(list[begin], list[end])) ++end;
        draw(begin, end);
        begin = end;
    }
}

}  // namespace

// The uniform structs are filled by position, so the names here must stay in the order of the
// struct's fields. The programs must also be declared before the locations in the class, because
// members are initialised in declaration order.
GlRenderer::GlRenderer()
    : m_meshProgram(shaders::kMeshProgram),
      m_shadowProgram(shaders::kShadowProgram),
      m_colorProgram(shaders::kColorProgram),
      m_meshUniforms{m_meshProgram.Uniform("uViewProjection"),
                     m_meshProgram.Uniform("uShadowMatrix"),
                     m_meshProgram.Uniform("uShadowNormalOffset"),
                     m_meshProgram.Uniform("uColor"),
                     m_meshProgram.Uniform("uLit"),
                     m_meshProgram.Uniform("uTextured"),
                     m_meshProgram.Uniform("uTexture"),
                     m_meshProgram.Uniform("uTextureScale"),
                     m_meshProgram.Uniform("uShadowed"),
                     m_meshProgram.Uniform("uShadowMap"),
                     m_meshProgram.Uniform("uShadowTexel"),
                     m_meshProgram.Uniform("uTowardsSun"),
                     m_meshProgram.Uniform("uSunColor"),
                     m_meshProgram.Uniform("uSkyColor"),
                     m_meshProgram.Uniform("uGroundColor"),
                     m_meshProgram.Uniform("uRimColor"),
                     m_meshProgram.Uniform("uCameraPosition"),
                     m_meshProgram.Uniform("uFogColor"),
                     m_meshProgram.Uniform("uFogRange")},
      m_shadowViewProjection(m_shadowProgram.Uniform("uViewProjection")),
      m_colorUniforms{m_colorProgram.Uniform("uViewProjection"), m_colorProgram.Uniform("uMode"),
                      m_colorProgram.Uniform("uTexture")},
      m_lighting(SceneLighting::Default()) {
    // Sampler units are stored in the program, so setting them once is enough, but glUniform1i
    // writes to the program in use, hence the Use before each group.
    m_colorProgram.Use();
    glUniform1i(m_colorUniforms.texture, kMaterialTextureUnit);
    m_meshProgram.Use();
    glUniform1i(m_meshUniforms.texture, kMaterialTextureUnit);
    glUniform1i(m_meshUniforms.shadowMap, kShadowMapUnit);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glGenBuffers(1, &m_instanceBuffer);
}

GlRenderer::~GlRenderer() { glDeleteBuffers(1, &m_instanceBuffer); }

// The direction is stored at unit length, and both the shadow fit and the shader's direction
// towards the sun are taken from it.
void GlRenderer::SetLighting(const SceneLighting& lighting) {
    m_lighting = lighting;
    m_lighting.sunDirection = lighting.sunDirection.normalized();
}

// Puts the frame's instances into one buffer. The draws find theirs by position: opaque first,
// then transparent, then shadow casters.
void GlRenderer::UploadInstances() {
    PackInstances(m_list, m_instances);
    const std::size_t bytes = m_instances.size() * sizeof(float);
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // Growing to twice the need avoids resizing on small increases: 1000 bytes reserve 2000, a
    // later 1500 still fits, and 2400 raises it to 4800. The capacity never shrinks.
    if (bytes > m_instanceCapacityBytes) m_instanceCapacityBytes = bytes * 2;
    // Asking for new storage without data lets the driver keep the old block for draws still in
    // flight, instead of waiting for them before the copy below.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacityBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());
}

// The shadow map has to be complete before the camera view samples it. Without a camera or casters
// no shadow view is fitted, the shadow pass is skipped and the meshes are drawn unshadowed.
void GlRenderer::RenderFrame(int drawableWidth, int drawableHeight) {
    m_builder.Build(m_list);
    m_drawCalls = {};
    m_stream.Upload(m_list.geometry.vertices());
    UploadInstances();

    std::optional<ShadowView> shadow;
    if (m_list.hasCamera && !m_list.shadowCasters.empty())
        shadow = FitShadowView(m_list.projection * m_list.view, m_list.casterBounds, m_lighting.sunDirection,
                               GlShadowMap::kSize);
    if (shadow) DrawShadowPass(*shadow);

    m_target.Bind(drawableWidth, drawableHeight);
    // glClear obeys both the scissor and the depth mask, so both are reset before the depth is
    // cleared. Colour needs no clear because the background covers the whole drawable.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawBackground(drawableWidth, drawableHeight);
    if (m_list.hasCamera) DrawCameraView(shadow);

    // The camera view may have narrowed the viewport to its own rectangle. Screen canvases use the
    // whole drawable, with one unit per pixel and the origin at the bottom left, and ignore depth
    // so that list order alone decides what is on top.
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0.0f, static_cast<float>(drawableWidth), 0.0f,
                                                     static_cast<float>(drawableHeight), -1.0f, 1.0f);
    DrawCanvases(m_list.screenCanvases, pixels);

    m_target.Present();
    if (++m_frames % kFramesBetweenMeshSweeps == 0) m_meshes.ReleaseUnused();
}

// Draws the casters from the sun's view. Only the mesh separates one run from the next, as this
// pass sets no material values.
void GlRenderer::DrawShadowPass(const ShadowView& view) {
    m_shadowMap.BeginPass();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // flat casters (quads) shade from both sides
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The offset pushes the stored depth away from the sun, so that lit surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    m_shadowProgram.Use();
    glUniformMatrix4fv(m_shadowViewProjection, 1, GL_FALSE, view.viewProjection.m);
    // Casters come last in the instance buffer: with 10 opaque and 3 transparent draws, caster 0
    // is instance 13.
    const std::size_t firstCaster = m_list.opaque.size() + m_list.transparent.size();
    const auto& casters = m_list.shadowCasters;
    ForEachRun(
        casters, [](const ShadowCaster& a, const ShadowCaster& b) { return a.mesh == b.mesh; },
        [&](std::size_t begin, std::size_t end) {
            const GlMeshCache::Buffers& buffers = m_meshes.Get(casters[begin].mesh);
            glBindVertexArray(buffers.vertexArray);
            GlMeshCache::PointAtInstances(m_instanceBuffer, firstCaster + begin);
            glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - begin));
            ++m_drawCalls.shadow;
        });
    glBindVertexArray(0);
    // Left on, the offset would also shift the depth of the meshes in the camera view.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawBackground(int width, int height) {
    // Two triangles with the gradient in their vertex colours: the cheapest fill there is for a
    // software rasteriser, which pays for scissored clears as for drawing.
    const BackgroundGradient gradient = BackgroundGradient::From(m_list.background);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const ColorVertex bottomLeft{{0, 0, 0}, {}, gradient.bottom}, bottomRight{{w, 0, 0}, {}, gradient.bottom};
    const ColorVertex topLeft{{0, h, 0}, {}, gradient.top}, topRight{{w, h, 0}, {}, gradient.top};
    m_backgroundVertices = {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft};
    m_background.Upload(m_backgroundVertices);
    // With the depth test off GL writes no depth either, so the cleared depth stays untouched for
    // the meshes.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    m_colorProgram.Use();
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    glUniformMatrix4fv(m_colorUniforms.viewProjection, 1, GL_FALSE, pixels.m);
    glUniform1i(m_colorUniforms.mode, kModeColour);
    m_background.Bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_backgroundVertices.size()));
    ++m_drawCalls.flat;
    glBindVertexArray(0);
}

// Draws from solid to see-through: opaque meshes and lines write depth, then transparent meshes
// and world canvases test against it without writing, so they blend over one another in list
// order.
void GlRenderer::DrawCameraView(const std::optional<ShadowView>& shadow) {
    const Rect& r = m_list.viewportPixels;
    const int x = static_cast<int>(std::lround(r.xMin())), y = static_cast<int>(std::lround(r.yMin()));
    // The edges are rounded, not the size, so rectangles that share an edge leave no gap or
    // overlap. From 10.4 to 20.6 gives x = 10 and width 21 - 10 = 11, where rounding the size of
    // 10.2 would give 10.
    const int width = static_cast<int>(std::lround(r.xMax())) - x, height = static_cast<int>(std::lround(r.yMax())) - y;
    if (width <= 0 || height <= 0) return;

    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glViewport(x, y, width, height);

    const Matrix4x4 viewProjection = m_list.projection * m_list.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // flat content such as quads and cones is seen from both sides
    glDisable(GL_BLEND);
    SetMeshUniforms(viewProjection, shadow);
    DrawMeshes(m_list.opaque, 0);

    glEnable(GL_BLEND);
    DrawCommands(0, m_list.lineCommandCount, viewProjection);
    glDepthMask(GL_FALSE);
    if (!m_list.transparent.empty()) {
        // Drawing the lines may have left the colour program in use, and DrawMeshes sets its
        // uniforms on whichever program is current.
        SetMeshUniforms(viewProjection, shadow);
        DrawMeshes(m_list.transparent, m_list.opaque.size());
    }
    DrawCanvases(m_list.worldCanvases, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Makes the mesh program current and sets what all draws of a pass share. Without a shadow the
// shadow values keep their old contents and uShadowed is 0.
void GlRenderer::SetMeshUniforms(const Matrix4x4& viewProjection, const std::optional<ShadowView>& shadow) {
    m_meshProgram.Use();
    const MeshUniforms& u = m_meshUniforms;
    const SceneLighting& l = m_lighting;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(u.shadowed, shadow ? 1 : 0);
    if (shadow) {
        // The product applies right to left: world to the sun's clip space, then to texture space,
        // where clip -1 becomes 0 and clip 1 becomes 1.
        const Matrix4x4 toTexture = ClipToTexture() * shadow->viewProjection;
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, toTexture.m);
        // The offset follows the texel size in the world: texels of 0.02 m give 0.03 m.
        glUniform1f(u.shadowNormalOffset, shadow->texelMetres * kShadowNormalOffsetTexels);
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(GlShadowMap::kSize));
        glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap.texture());
        // DrawMeshes binds material textures without choosing a unit, so unit 0 must be active
        // again or they would replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }
    const Vector3 towardsSun = -l.sunDirection;
    glUniform3f(u.towardsSun, towardsSun.x, towardsSun.y, towardsSun.z);
    SetRgb(u.sunColor, l.sunColor);
    SetRgb(u.skyColor, l.skyColor);
    SetRgb(u.groundColor, l.groundColor);
    SetRgb(u.rimColor, l.rimColor);
    glUniform3f(u.cameraPosition, m_list.cameraPosition.x, m_list.cameraPosition.y, m_list.cameraPosition.z);
    // Far surfaces fade into the top of the background, where the far end of the level is seen.
    SetRgb(u.fogColor, SrgbToLinear(BackgroundGradient::From(m_list.background).top));
    glUniform3f(u.fogRange, l.fogStart, l.fogEnd, l.fogStrength);
}

// Expects SetMeshUniforms to have run. Colour, lighting flag and texture are read from the first
// draw of a run and apply to all of it; only the instance data differs within a run.
void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, std::size_t firstInstance) {
    const MeshUniforms& u = m_meshUniforms;
    ForEachRun(
        draws, [](const MeshDraw& a, const MeshDraw& b) { return a.mesh == b.mesh && a.material == b.material; },
        [&](std::size_t begin, std::size_t end) {
            const MeshDraw& first = draws[begin];
            const Color colour = SrgbToLinear(first.color);
            glUniform4f(u.color, colour.r, colour.g, colour.b, colour.a);
            glUniform1i(u.lit, first.lit ? 1 : 0);
            // A texture of 0 means the material has none, and the shader is then told to use the
            // colour alone.
            const GLuint texture = m_textures.Procedural(first.texture);
            glUniform1i(u.textured, texture ? 1 : 0);
            if (texture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                glUniform1f(u.textureScale, first.textureScale);
            }
            const GlMeshCache::Buffers& buffers = m_meshes.Get(first.mesh);
            glBindVertexArray(buffers.vertexArray);
            // Both indices are needed: firstInstance is where this list starts in the frame's
            // buffer, begin is where the run starts in the list.
            GlMeshCache::PointAtInstances(m_instanceBuffer, firstInstance + begin);
            glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - begin));
            ++m_drawCalls.meshes;
        });
    glBindVertexArray(0);
}

// Draws a range of the frame's flat commands, whose vertices were all uploaded at the start of the
// frame. The range must lie within the command list; an empty one returns before any GL state
// changes.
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
            // A sprite that yields no texture is drawn as plain vertex colour.
            mode = texture ? kModeSprite : kModeColour;
        } else if (command.texture.kind == UiTexture::Kind::Font && command.texture.font) {
            texture = m_textures.Font(*command.texture.font);
            mode = kModeFont;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(m_colorUniforms.mode, mode);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.firstVertex), static_cast<GLsizei>(command.vertexCount));
        ++m_drawCalls.flat;
    }
    glBindVertexArray(0);
}

// Canvases go out in list order, so a later one blends over an earlier one.
void GlRenderer::DrawCanvases(const std::vector<CanvasDraw>& canvases, const Matrix4x4& viewProjection) {
    for (const CanvasDraw& canvas : canvases) DrawCommands(canvas.firstCommand, canvas.commandCount, viewProjection);
}

}  // namespace engine::gl
