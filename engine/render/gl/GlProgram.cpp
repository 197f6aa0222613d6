/*
 * Builds a GL program from a vertex and a fragment source: each stage is adapted to the context's
 * GLSL version and compiled, then both are linked. A failure at any step releases the GL objects
 * made so far and throws with the driver's log.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log, so one byte
    // is kept as an empty string. Returning through c_str() cuts the text at the first null.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

// Shaders are written for GLSL 3.30 core. OpenGL ES 3.0 (WebGL 2) takes the same text under its
// own version line with default precisions; nothing else differs.
std::string ForThisContext(const char* source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view kDesktopVersion = "#version 330 core";
    std::string_view text(source);
    if (text.starts_with(kDesktopVersion)) text.remove_prefix(kDesktopVersion.size());
    // The version directive has to come first in the text, so the desktop one is cut off before
    // this prefix goes on.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + std::string(text);
#else
    return source;
#endif
}

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    const std::string text = ForThisContext(source);
    const char* textPointer = text.c_str();
    glShaderSource(shader, 1, &textPointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The caller owns the shader only on a normal return; on failure it is deleted here, after its
    // log has been read.
    if (!ok) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The destructor does not run for an object whose constructor throws, so the vertex shader
    // must be released here by hand.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    // Attached shaders are only marked for deletion and go away together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(m_program, true);
        glDeleteProgram(m_program);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(m_program); }

}  // namespace engine::gl
