#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

const char* Prefix(ShaderDialect dialect) {
    switch (dialect) {
        case ShaderDialect::GlslEs300:
            return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
        case ShaderDialect::Glsl330Core: break;
    }
    return "#version 330 core\n";
}

GLuint Compile(GLenum stage, const std::array<const char*, 2>& sources, ShaderDialect dialect, const char* program) {
    std::vector<const GLchar*> parts{Prefix(dialect)};
    for (const char* source : sources)
        if (source) parts.push_back(source);
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(program) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderDialect NativeShaderDialect() {
#ifdef __EMSCRIPTEN__
    return ShaderDialect::GlslEs300;
#else
    return ShaderDialect::Glsl330Core;
#endif
}

GlProgram::GlProgram(const shaders::ProgramSources& sources, ShaderDialect dialect) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, sources.vertex, dialect, sources.name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, sources.fragment, dialect, sources.name);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(m_program, true);
        glDeleteProgram(m_program);
        throw std::runtime_error(std::string(sources.name) + " shader program does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(m_program); }

}  // namespace engine::gl
