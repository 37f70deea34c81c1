#include "engine/gles/GlesShaders.h"

namespace engine::GlesShaders {

// Lit meshes. The vertex buffer holds each primitive kGroup times; aCopy says which copy a
// vertex belongs to, so one GL instance draws a group of objects whose data (model matrix,
// colour, emissive with the unlit flag in w) comes from the instance texture.
#define IRONLANE_INSTANCE_FETCH                                                                   \
    "uniform highp sampler2D uInstances;\n"                                                       \
    "uniform int uFirst;\n"                                                                       \
    "uniform int uGroup;\n"                                                                       \
    "int ObjectIndex(float copy) { return uFirst + gl_InstanceID * uGroup + int(copy + 0.5); }\n" \
    "vec4 Fetch(int obj, int k, int texels) {\n"                                                  \
    "    return texelFetch(uInstances, ivec2((obj % 128) * texels + k, obj / 128), 0);\n"         \
    "}\n"

// Every face of the game's primitives is flat, so the light is worked out per corner: the
// sun's angle, the unshadowed colour, the part a shadow takes away and the point to look up in the
// shadow map (moved off the surface along the normal, further the more the sun grazes it, with a
// slope-scaled bias, so a face never shadows itself) are all the same across a face, and the
// light-space point is an affine function of the position that interpolates exactly. Pixels then
// look up the shadow map and the fog only. LIT_TEXTURED multiplies a texture in.
const char* const kLitVertex = "#version 300 es\n" IRONLANE_INSTANCE_FETCH R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCopy;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;  // 0 with shadows off
uniform float uNormalOffset;    // world units
uniform float uDepthBias;       // light depth units
out vec3 vWorld;
out vec4 vLit;       // rgb: the colour in full light, a: alpha
out vec3 vShade;     // what a full shadow takes away from vLit
out vec3 vShadowAt;  // the shadow map's coordinates and the depth to compare
#ifdef LIT_TEXTURED
out vec3 vEmissive;
out vec2 vUv;
#endif
void main() {
    int obj = ObjectIndex(aCopy);
    mat4 model = mat4(Fetch(obj, 0, 6), Fetch(obj, 1, 6), Fetch(obj, 2, 6), Fetch(obj, 3, 6));
    vec4 world = model * vec4(aPos, 1.0);
    // For a rotation × scale matrix the inverse-transpose is M · S⁻², which keeps the normals
    // of stretched boxes square to their faces without a matrix inverse per vertex.
    mat3 m3 = mat3(model);
    vec3 invScale2 = 1.0 / vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal * invScale2));
    vec4 color = Fetch(obj, 4, 6);
    vec4 emissive = Fetch(obj, 5, 6);
    float ndl = max(dot(n, uToLight), 0.0);
    if (emissive.w > 0.5) {
        // Unlit: the colour as it is.
        vLit = vec4(color.rgb, color.a);
        vShade = vec3(0.0);
    } else {
        vec3 direct = uLightColor * ndl;
        vLit = vec4(color.rgb * (uAmbient + direct), color.a);
        vShade = color.rgb * direct * uShadowStrength;
    }
#ifdef LIT_TEXTURED
    vEmissive = emissive.rgb;
    vUv = aUv;
#else
    vLit.rgb += emissive.rgb;
#endif
    float slope = min(sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.05), 4.0);
    vec4 l = uLightViewProj * (world + vec4(n * (uNormalOffset * (0.5 + 0.5 * slope)), 0.0));
    vShadowAt = l.xyz / l.w * 0.5 + 0.5;
    vShadowAt.z -= uDepthBias * (1.0 + slope);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the shadow map, in texture coordinates
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
in vec3 vWorld;
in vec4 vLit;
in vec3 vShade;
in vec3 vShadowAt;
#ifdef LIT_TEXTURED
uniform sampler2D uTexture;
in vec3 vEmissive;
in vec2 vUv;
#endif
out vec4 fragColor;

// 1 in full light, 0 in full shadow; 1 outside the shadow map.
float Lit(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Soft edges: four bilinear comparisons three quarters of a texel around the point, each
    // blending four texels' results, give a smooth 4 × 4 texel filter. Two diagonal ones first:
    // where both are wholly lit or wholly shaded the point is far from any edge, and a GPU
    // skips the other two for its whole group of pixels.
    float d = 0.75 * uShadowTexel;
    float a = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    if (a == 0.0 || a == 2.0) return a * 0.5;
    return 0.25 * (a + texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z)));
}

void main() {
    vec3 color = vLit.rgb - vShade * (1.0 - Lit(vShadowAt));
    float alpha = vLit.a;
#ifdef LIT_TEXTURED
    vec4 t = texture(uTexture, vUv);
    color = color * t.rgb + vEmissive;
    alpha *= t.a;
#endif
    float fog = uFogOn * clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

const char* const kShadowVertex = "#version 300 es\n" IRONLANE_INSTANCE_FETCH R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in float aCopy;
uniform mat4 uLightViewProj;
void main() {
    int obj = ObjectIndex(aCopy);
    mat4 model = mat4(Fetch(obj, 0, 6), Fetch(obj, 1, 6), Fetch(obj, 2, 6), Fetch(obj, 3, 6));
    gl_Position = uLightViewProj * model * vec4(aPos, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle; the sky is drawn at the far plane behind everything.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The far plane's point under each corner is a linear function of the screen position, so it is
// found per corner and interpolated; the pixels only turn it into a direction.
const char* const kSkyGradientVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
in vec4 vFar;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.55)), 1.0);
}
)";

// Trails and world sprites: unlit, vertex colour × texture (EFFECT_TEXTURED), fogged per corner
// (their pieces are small against the fog's range). Glow fades out into the fog (uAdditive 1);
// blended colour turns into the fog colour (uAdditive 0): both as plain arithmetic, no branch.
const char* const kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = uFogOn * clamp((distance(aPos, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kRibbonFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform float uAdditive;
uniform vec3 uFogColor;
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef EFFECT_TEXTURED
    c *= texture(uTexture, vUv);
#endif
    c.a *= 1.0 - vFog * uAdditive;
    c.rgb = mix(c.rgb, uFogColor, vFog * (1.0 - uAdditive));
    fragColor = c;
}
)";

// Particles: camera-facing squares, a group of them per GL instance (position and size, then
// colour, from the instance texture). EFFECT_TEXTURED draws the texture; without it, a soft dot.
const char* const kParticleVertex = "#version 300 es\n" IRONLANE_INSTANCE_FETCH R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in float aCopy;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    int obj = ObjectIndex(aCopy);
    vec4 posSize = Fetch(obj, 0, 2);
    vec3 p = posSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * posSize.w;
    vCorner = aCorner * 2.0;
    vColor = Fetch(obj, 1, 2);
    // Particles are small: fog per corner is as good as per pixel and far cheaper.
    vFog = uFogOn * clamp((distance(p, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform float uAdditive;
uniform vec3 uFogColor;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef EFFECT_TEXTURED
    c *= texture(uTexture, vCorner * 0.5 + 0.5);
#else
    // A soft round dot: bright core, smooth edge.
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.2, 1.0, r);
    c.a *= a * a;
#endif
    if (c.a < 0.004) discard;
    c.a *= 1.0 - vFog * uAdditive;
    c.rgb = mix(c.rgb, uFogColor, vFog * (1.0 - uAdditive));
    fragColor = c;
}
)";

// The vignette: darkens towards the screen's edges, an ellipse fitted to the screen.
const char* const kVignetteFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform float uIntensity;
uniform float uSmoothness;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    float d = length(vNdc) * 0.7071;
    float inner = 1.0 - uIntensity;
    float a = smoothstep(inner - uSmoothness, inner + uSmoothness * 0.5, d);
    fragColor = vec4(uColor.rgb, uColor.a * a * clamp(uIntensity * 2.5, 0.0, 1.0));
}
)";

// The canvas: pixels with the origin at the bottom left; one stream for images, glyphs and
// plain colour, told apart by a per-vertex mode.
const char* const kCanvasVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A world-space canvas: the same stream in the canvas's plane, placed by its model matrix.
const char* const kWorldCanvasVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProj * (uModel * vec4(aPos, 0.0, 1.0));
}
)";

// CANVAS_IMAGE, CANVAS_GLYPH and CANVAS_PLAIN make a program for runs of one vertex mode; without
// them one program reads the mode per vertex (world-space canvases, which are small).
const char* const kCanvasFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if defined(CANVAS_IMAGE)
    c *= texture(uImage, vUv);
#elif defined(CANVAS_GLYPH)
    c.a *= texture(uAtlas, vUv).r;
#elif !defined(CANVAS_PLAIN)
    if (vMode == 0) c *= texture(uImage, vUv);
    else if (vMode == 1) c.a *= texture(uAtlas, vUv).r;
#endif
    fragColor = c;
}
)";

}  // namespace engine::GlesShaders
