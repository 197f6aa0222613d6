#pragma once

namespace engine::gl::shaders {

// Meshes, drawn instanced: flat material colour times vertex colour, lit by one directional light
// plus ambient.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;         // per instance
layout(location = 7) in mat3 aNormalMatrix;  // per instance
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        float length2 = dot(vNormal, vNormal);
        float diffuse = length2 > 0.0 ? max(dot(vNormal * inversesqrt(length2), uTowardsLight), 0.0) : 0.0;
        rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(rgb, base.a);
}
)";

// UI elements and line ribbons: vertex colour, optionally times an RGBA texture or a font's coverage.
inline constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;  // 0 colour only, 1 RGBA texture, 2 font coverage
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 colour = vColor;
    if (uMode == 1) colour *= texture(uTexture, vUv);
    else if (uMode == 2) colour.a *= texture(uTexture, vUv).r;
    fragColor = colour;
}
)";

}  // namespace engine::gl::shaders
