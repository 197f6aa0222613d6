/*
 * Keeps GPU copies of meshes, keyed by mesh address, and lays them out for instanced drawing. Get
 * checks whether the stored copy still matches the mesh and has Upload refill it when it does not.
 * A caller then binds the returned vertex array and uses PointAtInstances to aim the per-instance
 * attributes at its part of the instance buffer. ReleaseUnused drops the copies of meshes that
 * have died. All of it, destruction included, needs the GL context to be current.
 */
#include "engine/render/gl/GlMeshCache.h"

namespace engine::gl {

namespace {

constexpr int kFloatsPerVertex = 10;         // position 3, normal 3, colour 4
constexpr GLuint kModelLocation = 3;         // four vec4 columns: 3..6
constexpr GLuint kNormalMatrixLocation = 7;  // three vec3 columns: 7..9

void Free(GlMeshCache::Buffers& b) {
    glDeleteVertexArrays(1, &b.vertexArray);
    glDeleteBuffers(1, &b.vertexBuffer);
    glDeleteBuffers(1, &b.indexBuffer);
    b = {};
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : m_entries) Free(entry.buffers);
}

// The mesh must not be null. A first request creates an empty entry, whose expired weak pointer
// forces an upload. The returned reference survives later insertions, but not the removal of its
// entry by ReleaseUnused.
const GlMeshCache::Buffers& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = m_entries[mesh.get()];
    // Two pointers share an owner when neither orders before the other. Without this test, a new
    // mesh at a freed mesh's address with an equal version number would be drawn with the old
    // geometry.
    const bool sameMesh = !entry.mesh.owner_before(mesh) && !mesh.owner_before(entry.mesh) && !entry.mesh.expired();
    if (!sameMesh || entry.version != mesh->version() || entry.buffers.vertexArray == 0) {
        entry.mesh = mesh;
        entry.version = mesh->version();
        Upload(entry, *mesh);
    }
    return entry.buffers;
}

void GlMeshCache::Upload(Entry& entry, const Mesh& mesh) {
    Buffers& b = entry.buffers;
    // A mesh uploaded a second time is one that code rebuilds; tell the driver it will change.
    const GLenum usage = b.vertexArray == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    if (b.vertexArray == 0) {
        glGenVertexArrays(1, &b.vertexArray);
        glGenBuffers(1, &b.vertexBuffer);
        glGenBuffers(1, &b.indexBuffer);
        glBindVertexArray(b.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
        constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        // Locations 3 to 9 advance once per instance instead of once per vertex. Their pointers
        // are left unset here, so PointAtInstances has to run before a draw.
        for (GLuint location = kModelLocation; location < kNormalMatrixLocation + 3; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, which
        // is why the refill branch below binds only the vertex buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    } else {
        glBindVertexArray(b.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    }

    // Meshes without normals get the computed ones, so lighting never reads garbage.
    const std::size_t count = mesh.vertexCount();
    Mesh withNormals;
    const Mesh* source = &mesh;
    if (mesh.normals().size() != count) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    // A colour list of any other length is ignored as a whole and every vertex becomes white.
    const bool coloured = source->colors().size() == count;
    m_interleaved.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &m_interleaved[i * kFloatsPerVertex];
        const Vector3& p = source->vertices()[i];
        const Vector3& n = source->normals()[i];
        const Color c = coloured ? source->colors()[i] : Color::white();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_interleaved.size() * sizeof(float)), m_interleaved.data(),
                 usage);
    const auto& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)), indices.data(), usage);
    b.indexCount = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
}

// The start is built into the attribute offsets because GL 3.3 draws have no base instance. Within
// an instance the model matrix takes floats 0 to 15 and the normal matrix 16 to 24, so normal
// column 1 starts at float 19, byte 76.
void GlMeshCache::PointAtInstances(GLuint instanceBuffer, std::size_t firstInstance) {
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = firstInstance * static_cast<std::size_t>(stride);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalMatrixLocation + column, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + (16 + column * 3) * sizeof(float)));
}

void GlMeshCache::ReleaseUnused() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.buffers);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
