#pragma once

// Every shader of the back-end. They are written once for GLSL 3.30 core and GLSL ES 3.00 alike:
// GlProgram puts the version line and default precisions in front, and nothing here may use what
// only one of the two has.
#include <array>

namespace engine::gl::shaders {

// The frame target stores sRGB-encoded colour, as the screen shows it and as colours are
// authored; lighting and texture filtering work in linear light in between. Uniform colours
// arrive linear already (SrgbToLinear on the CPU); vertex colours are decoded per vertex. The
// encoding runs for every pixel, so it is a fit of square roots (within 0.5 % of the exact curve,
// less than one step of 255) instead of a power, which a software rasteriser pays dearly for.
inline constexpr const char* kColourSpace = R"(
vec3 ToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 ToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
)";

// Meshes, drawn instanced: material colour times vertex colour, optionally times a texture laid
// on by world position; lit by the sun (with shadows), the sky/ground hemisphere and a rim light;
// faded into the fog with distance.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;         // per instance
layout(location = 7) in mat3 aNormalMatrix;  // per instance
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;  // world to shadow-map texture space (0..1)
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadowPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
    vColor = vec4(ToLinear(aColor.rgb), aColor.a);
    vWorldPosition = world.xyz;
    // Looking the shadow up a little off the surface, along its normal, keeps lit faces free of
    // self-shadowing stripes without the gap a large depth bias leaves under feet.
    float length2 = dot(vNormal, vNormal);
    vec3 offset = length2 > 0.0 ? vNormal * (inversesqrt(length2) * uShadowNormalOffset) : vec3(0.0);
    vShadowPosition = (uShadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadowPosition;
uniform vec4 uColor;  // linear
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform float uTextureScale;  // metres per repeat
uniform int uShadowed;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map, in texture coordinates
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uRimColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;   // linear
uniform vec3 uFogRange;   // start, end (metres), strength
out vec4 fragColor;

// Four filtered lookups around the point, each already a 2x2 comparison: soft edges.
float Sunlight() {
    if (uShadowed == 0) return 1.0;
    vec3 p = vShadowPosition;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowTexel * 1.25;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return lit * 0.25;
}

// Floors take the texture from above, walls from the side they face.
vec2 WorldUv(vec3 n) {
    vec3 a = abs(n);
    vec2 uv = a.y >= a.x && a.y >= a.z ? vWorldPosition.xz : (a.x >= a.z ? vWorldPosition.zy : vWorldPosition.xy);
    return uv / uTextureScale;
}

void main() {
    vec4 base = uColor * vColor;
    vec3 albedo = base.rgb;
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    float length2 = dot(vNormal, vNormal);
    vec3 n = length2 > 0.0 ? vNormal * inversesqrt(length2) : toCamera;
    if (uTextured != 0) albedo *= texture(uTexture, WorldUv(n)).rgb;
    vec3 rgb = albedo;
    if (uLit != 0) {
        // Flat content is seen from both sides; light the side that faces the camera.
        if (dot(n, toCamera) < 0.0) n = -n;
        float sun = Sunlight();
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        float diffuse = max(dot(n, uTowardsSun), 0.0) * sun;
        float edge = 1.0 - max(dot(n, toCamera), 0.0);
        float rim = edge * edge * edge * (0.4 + 0.6 * sun);
        rgb = albedo * (ambient + uSunColor * diffuse) + uRimColor * rim * albedo;
    }
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorldPosition - uCameraPosition)) * uFogRange.z;
    rgb = mix(rgb, uFogColor, fog);
    fragColor = vec4(ToSrgb(rgb), base.a);
}
)";

// The sun's depth pass: positions only.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;  // per instance
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// UI elements and line ribbons: vertex colour, optionally times an RGBA texture or a font's
// coverage. Their colours are authored as they should look, so they go to the sRGB target as they are.
inline constexpr const char* kColorVertex = R"(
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

inline constexpr const char* kColorFragment = R"(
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

// The sources of one program's stages, in order; empty slots are skipped.
struct ProgramSources {
    const char* name;
    std::array<const char*, 2> vertex;
    std::array<const char*, 2> fragment;
};

inline constexpr ProgramSources kMeshProgram{"mesh", {kColourSpace, kMeshVertex}, {kColourSpace, kMeshFragment}};
inline constexpr ProgramSources kShadowProgram{"shadow", {kShadowVertex, nullptr}, {kShadowFragment, nullptr}};
inline constexpr ProgramSources kColorProgram{"colour", {kColorVertex, nullptr}, {kColorFragment, nullptr}};
inline constexpr std::array kAllPrograms{kMeshProgram, kShadowProgram, kColorProgram};

}  // namespace engine::gl::shaders
