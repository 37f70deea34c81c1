#include "engine/gles/GlesShaders.h"

namespace engine::GlesShaders {

// Lit meshes: one instance per object (model matrix, colour, emissive with the unlit flag in w).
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

const char* const kLitVertex = "#version 300 es\n" IRONLANE_INSTANCE_FETCH R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCopy;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmissive;
out vec4 vLight;
void main() {
    int obj = ObjectIndex(aCopy);
    mat4 model = mat4(Fetch(obj, 0, 6), Fetch(obj, 1, 6), Fetch(obj, 2, 6), Fetch(obj, 3, 6));
    vec4 world = model * vec4(aPos, 1.0);
    // For a rotation × scale matrix the inverse-transpose is M · S⁻², which keeps the normals
    // of stretched boxes square to their faces without a matrix inverse per vertex.
    mat3 m3 = mat3(model);
    vec3 invScale2 = 1.0 / vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vNormal = m3 * (aNormal * invScale2);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = Fetch(obj, 4, 6);
    vEmissive = Fetch(obj, 5, 6);
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uUseTexture;
uniform bool uFaceNormals;
uniform bool uShadows;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;   // one texel of the shadow map, in texture coordinates
uniform float uNormalOffset;  // world units
uniform float uDepthBias;     // light depth units
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vLight;
out vec4 fragColor;

float Lit(vec3 n, float ndl) {
    // The depth is compared at a point moved off the surface along its normal, further the more
    // the light grazes it, and with a slope-scaled bias: a face never shadows itself (no bands on
    // walls, no blotches on the tank).
    float slope = min(sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.05), 4.0);
    vec4 l = vLight + uLightViewProj * vec4(n * (uNormalOffset * (0.5 + 0.5 * slope)), 0.0);
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - uDepthBias * (1.0 + slope);
    // Soft edges: four bilinear comparisons three quarters of a texel around the point, each
    // blending four texels' results, give a smooth 4 × 4 texel filter. Two diagonal ones first:
    // where both are wholly lit or wholly shaded the point is far from any edge, and the
    // software rasteriser skips the other two for the whole block of pixels.
    float d = 0.75 * uShadowTexel;
    float a = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), z)) + texture(uShadowMap, vec3(p.xy + vec2(d, d), z));
    if (a == 0.0 || a == 2.0) return a * 0.5;
    return 0.25 * (a + texture(uShadowMap, vec3(p.xy + vec2(d, -d), z)) + texture(uShadowMap, vec3(p.xy + vec2(-d, d), z)));
}

void main() {
    vec4 base = vColor;
    if (uUseTexture) base *= texture(uTexture, vUv);
    vec3 color;
    if (vEmissive.w > 0.5) {
        color = base.rgb;
    } else {
        // Untextured meshes come with merged corners: the face's own normal is then the
        // cross product of the position's slopes across the screen, turned to the eye.
        vec3 n;
        if (uFaceNormals) {
            n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
            if (dot(n, uEye - vWorld) < 0.0) n = -n;
        } else {
            n = normalize(vNormal);
        }
        float ndl = max(dot(n, uToLight), 0.0);
        float light = ndl;
        if (uShadows && ndl > 0.0) light *= mix(1.0, Lit(n, ndl), uShadowStrength);
        color = base.rgb * (uAmbient + uLightColor * light);
    }
    color += vEmissive.rgb;
    float fog = uFogOn * clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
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

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.55)), 1.0);
}
)";

// Trails and world sprites: unlit, vertex colour × texture, fogged.
const char* const kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kRibbonFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform bool uAdditive;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture) c *= texture(uTexture, vUv);
    float fog = uFogOn * clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    // Glow fades out into the fog; blended colour turns into the fog colour.
    if (uAdditive) c.a *= 1.0 - fog;
    else c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = c;
}
)";

// Particles: camera-facing squares, a group of them per GL instance (position and size, then
// colour, from the instance texture).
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
uniform bool uUseTexture;
uniform bool uAdditive;
uniform vec3 uFogColor;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture) {
        c *= texture(uTexture, vCorner * 0.5 + 0.5);
    } else {
        // A soft round dot: bright core, smooth edge.
        float r = length(vCorner);
        float a = 1.0 - smoothstep(0.2, 1.0, r);
        c.a *= a * a;
    }
    if (c.a < 0.004) discard;
    if (uAdditive) c.a *= 1.0 - vFog;
    else c.rgb = mix(c.rgb, uFogColor, vFog);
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
    if (vMode == 0) c *= texture(uImage, vUv);
    else if (vMode == 1) c.a *= texture(uAtlas, vUv).r;
    fragColor = c;
}
)";

}  // namespace engine::GlesShaders
