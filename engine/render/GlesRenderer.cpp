/*
 * Draws a RenderWorld with OpenGL ES 3.0. Init compiles the programs and creates buffers, vertex
 * arrays and the shadow map; Render then builds the frame's geometry on the CPU, uploads it and
 * runs the passes in a fixed order: shadow, opaque meshes, sky, transparent meshes, ribbons,
 * particles, vignette, canvas. The passes share GL state and lean on what Render or the pass
 * before has set, such as depth writes, culling and the active texture unit, so moving one means
 * checking that state. Calls need the GL context that owns these objects to be current.
 */
#include "engine/render/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/render/CanvasGeometry.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlesShaders.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {
namespace {

// Counts processor time of the calling thread, so time spent blocked is left out. Only the
// difference between two readings means anything.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Colour and alpha blending that keeps the target's alpha at 1, so read-backs are opaque.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // With a source of 0.5 at alpha 0.5 over a target of 0.4, additive gives 0.25 + 0.4 = 0.65,
    // while alpha blending gives 0.25 + 0.2 = 0.45.
    if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// Where each primitive lives in the shared mesh buffers.
struct PrimitiveRange {
    // Counted in indices, not bytes; the draw calls multiply by the two bytes of an index.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Uniform locations of the programs that fog and texture.
struct FogUniforms {
    // GL ignores uniform writes to location -1, so an unset entry has no effect.
    int eye = -1, fogColor = -1, fogRange = -1, fogOn = -1;
    void Find(const GlProgram& p) {
        eye = p.Uniform("uEye");
        fogColor = p.Uniform("uFogColor");
        fogRange = p.Uniform("uFogRange");
        fogOn = p.Uniform("uFogOn");
    }
    // Writes to the program in use, so the matching Use() has to come first.
    void Set(const RenderWorld& w) const {
        const FogSettings& f = w.environment().fog;
        Vector3 e = w.camera().position;
        glUniform3f(eye, e.x, e.y, e.z);
        glUniform3f(fogColor, f.color.r, f.color.g, f.color.b);
        // A range from 50 to 50 becomes 50 to 50.001, which keeps its width from being zero.
        glUniform2f(fogRange, f.start, std::max(f.end, f.start + 1e-3f));
        glUniform1f(fogOn, f.enabled ? 1.0f : 0.0f);
    }
};

// The sun's view: an orthographic box around the part of the camera's view that gets shadows.
Matrix4 LightViewProjection(const RenderCamera& cam, const DirectionalLight& light, int mapSize) {
    // Covering less depth spreads the same map over a smaller area, which gives finer shadows.
    float farZ = std::min(cam.farClip, light.shadowDistance);
    float nearZ = cam.nearClip;
    // Half the view's height and width at a depth of 1. A 60 degree field of view gives th =
    // tan(30°), about 0.577; at depth 10 the view then reaches 5.77 above and below its axis.
    float th = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f), tw = th * cam.aspect();
    Vector3 fwd = cam.rotation * Vector3::forward(), right = cam.rotation * Vector3::right(),
            up = cam.rotation * Vector3::up();
    std::array<Vector3, 8> corners;
    Vector3 centre;
    // Corners 0 to 3 lie on the near plane and 4 to 7 on the far one; bit 0 of i picks left or
    // right, bit 1 bottom or top.
    for (int i = 0; i < 8; ++i) {
        float z = i < 4 ? nearZ : farZ;
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        corners[i] = cam.position + fwd * z + right * (sx * tw * z) + up * (sy * th * z);
        centre += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // The radius around the corners does not depend on where the camera points, so the box keeps
    // its size as the view turns. Rounding up hides small float differences that would otherwise
    // change the texel size.
    radius = std::ceil(radius);

    Vector3 dir = light.direction.normalized();
    // A zero direction has no rotation to look along, so the sun then shines straight down.
    if (dir == Vector3::zero()) dir = Vector3::down();
    Quaternion rot = Quaternion::LookRotation(dir);
    // Snap the centre to whole texels in light space so shadows do not shimmer as the camera moves.
    float texel = 2.0f * radius / float(mapSize);
    Vector3 local = Quaternion::Inverse(rot) * centre;
    // With radius 50 and a 2048 map a texel is about 0.0488 units, so a local x of 1.0 is 20.48
    // texels and snaps to 20, about 0.977. Depth along the light is left unsnapped, as it does not
    // move the texel grid.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;

    constexpr float kCasterReach = 40.0f;  // casters this far behind the box still throw shadows into it
    Vector3 eye = centre - dir * (radius + kCasterReach);
    Matrix4 view = Matrix4::View(eye, rot);
    // The far plane lies one radius past the centre. With radius 50 the eye stands 90 behind the
    // centre and the depth range is 140, so it ends 50 beyond.
    Matrix4 proj = Matrix4::Orthographic(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
    return proj * view;
}

}  // namespace

// Holds the GL objects, uniform locations and per-frame builders behind GlesRenderer. The builders
// are members, so their vectors can keep their capacity from frame to frame.
struct GlesRenderer::Impl {
    // Not owned. It is set before Impl::Init runs and must outlive the renderer, since Render uses
    // it for each frame.
    TextRenderer* text = nullptr;
    GlTextureCache textures;
    RenderStats stats;
    // Init allocates the texture at this size, while the viewport, the texel snapping and the
    // shader's texel step read it later, so it must still match the allocation.
    int shadowSize = 2048;
    // True only after a complete Init; Render does nothing until then.
    bool ready = false;

    GlProgram lit, shadow, sky, ribbon, particle, vignette, canvas;
    struct {
        int viewProj, lightViewProj, texture, shadowMap, useTexture, shadows, toLight, lightColor, ambient,
            shadowStrength, shadowTexel;
        FogUniforms fog;
    } litU{};
    int shadowLightVp = -1;
    int skyInvVp = -1, skyEye = -1, skyTop = -1, skyHorizon = -1;
    // One unnamed type serves both programs, which lets Init fill the two in a single loop.
    struct {
        int viewProj, texture, useTexture, additive;
        FogUniforms fog;
    } ribbonU{}, particleU{};
    int particleRight = -1, particleUp = -1;
    int vigColor = -1, vigIntensity = -1, vigSmoothness = -1;
    int canvasScreen = -1, canvasImage = -1, canvasAtlas = -1;

    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0, instanceVbo = 0;
    std::array<PrimitiveRange, kPrimitiveKindCount> primitives{};
    GLuint ribbonVao = 0, ribbonVbo = 0, ribbonIbo = 0;
    GLuint particleVao = 0, cornerVbo = 0, particleVbo = 0;
    GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
    // Has no attributes enabled; it is bound for the passes that draw three vertices without a
    // vertex buffer.
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;

    // Texture i mirrors page i of the glyph atlas, and canvas batches name pages by that index.
    std::vector<GLuint> atlasPages;
    uint32_t atlasGeneration = 0;

    MeshBatcher meshes;
    EffectGeometry effects;
    CanvasGeometry canvasGeometry;

    std::string Init();
    void CreateMeshBuffers();
    void BindInstances(size_t firstInstance);
    void UploadAtlas();
    void ShadowPass(const RenderWorld& w, const Matrix4& lightVp);
    void MeshPass(const RenderWorld& w, const Matrix4& vp, const Matrix4& lightVp, bool transparent);
    void SkyPass(const RenderWorld& w, const Matrix4& vp);
    void RibbonPass(const RenderWorld& w, const Matrix4& vp);
    void ParticlePass(const RenderWorld& w, const Matrix4& vp);
    void VignettePass(const RenderWorld& w);
    void CanvasPass(const RenderWorld& w);
    void Draw() { ++stats.drawCalls; }

    // Names still at zero were not created and are skipped, so this also cleans up after an Init
    // that stopped halfway.
    ~Impl() {
        GLuint buffers[] = {meshVbo, meshIbo, instanceVbo, ribbonVbo, ribbonIbo, cornerVbo, particleVbo, canvasVbo, canvasIbo};
        for (GLuint b : buffers)
            if (b) glDeleteBuffers(1, &b);
        GLuint vaos[] = {meshVao, ribbonVao, particleVao, canvasVao, emptyVao};
        for (GLuint v : vaos)
            if (v) glDeleteVertexArrays(1, &v);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (!atlasPages.empty()) glDeleteTextures(GLsizei(atlasPages.size()), atlasPages.data());
    }
};

std::string GlesRenderer::Impl::Init() {
    using namespace GlesShaders;
    std::string err;
    // Once a build fails, the later ones are skipped, so the caller gets the first error.
    if (err.empty()) err = lit.Build("lit", kLitVertex, kLitFragment);
    if (err.empty()) err = shadow.Build("shadow", kShadowVertex, kShadowFragment);
    if (err.empty()) err = sky.Build("sky", kSkyVertex, kSkyFragment);
    if (err.empty()) err = ribbon.Build("ribbon", kRibbonVertex, kRibbonFragment);
    if (err.empty()) err = particle.Build("particle", kParticleVertex, kParticleFragment);
    // Shares the sky's vertex shader, as both passes draw the same three-vertex triangle.
    if (err.empty()) err = vignette.Build("vignette", kSkyVertex, kVignetteFragment);
    if (err.empty()) err = canvas.Build("canvas", kCanvasVertex, kCanvasFragment);
    if (!err.empty()) return err;

    litU.viewProj = lit.Uniform("uViewProj");
    litU.lightViewProj = lit.Uniform("uLightViewProj");
    litU.texture = lit.Uniform("uTexture");
    litU.shadowMap = lit.Uniform("uShadowMap");
    litU.useTexture = lit.Uniform("uUseTexture");
    litU.shadows = lit.Uniform("uShadows");
    litU.toLight = lit.Uniform("uToLight");
    litU.lightColor = lit.Uniform("uLightColor");
    litU.ambient = lit.Uniform("uAmbient");
    litU.shadowStrength = lit.Uniform("uShadowStrength");
    litU.shadowTexel = lit.Uniform("uShadowTexel");
    litU.fog.Find(lit);
    shadowLightVp = shadow.Uniform("uLightViewProj");
    skyInvVp = sky.Uniform("uInvViewProj");
    skyEye = sky.Uniform("uEye");
    skyTop = sky.Uniform("uTop");
    skyHorizon = sky.Uniform("uHorizon");
    for (auto [prog, u] : {std::pair{&ribbon, &ribbonU}, std::pair{&particle, &particleU}}) {
        u->viewProj = prog->Uniform("uViewProj");
        u->texture = prog->Uniform("uTexture");
        u->useTexture = prog->Uniform("uUseTexture");
        u->additive = prog->Uniform("uAdditive");
        u->fog.Find(*prog);
    }
    particleRight = particle.Uniform("uCamRight");
    particleUp = particle.Uniform("uCamUp");
    vigColor = vignette.Uniform("uColor");
    vigIntensity = vignette.Uniform("uIntensity");
    vigSmoothness = vignette.Uniform("uSmoothness");
    canvasScreen = canvas.Uniform("uScreen");
    canvasImage = canvas.Uniform("uImage");
    canvasAtlas = canvas.Uniform("uAtlas");

    CreateMeshBuffers();

    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonVbo);
    glGenBuffers(1, &ribbonIbo);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    // The vertex array remembers this index buffer binding, so RibbonPass can upload and draw
    // indices after binding ribbonVao alone. The canvas array below works the same way.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo);
    glEnableVertexAttribArray(0);
    // The offsets follow WorldGpuVertex: 12 bytes of position, 8 of texture coordinates, then four
    // colour bytes, 24 in all. A change to the struct must be repeated here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldGpuVertex), Offset(20));

    // Ordered for a triangle strip: bottom left, bottom right, top left, top right. The square is
    // one unit wide, so scaling by a size gives the full width.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &cornerVbo);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleGpuInstance), Offset(0));
    // Advances once per instance, so the four corners of a square share one particle.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleGpuInstance), Offset(16));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &canvasVao);
    glGenBuffers(1, &canvasVbo);
    glGenBuffers(1, &canvasIbo);
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasGpuVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasGpuVertex), Offset(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasGpuVertex), Offset(16));
    glEnableVertexAttribArray(3);
    // Not normalised, unlike the colour: a byte of 1 reaches the shader as 1.0, not 1/255.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(CanvasGpuVertex), Offset(20));

    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);

    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth. GLES 3.0 also needs
    // this mode for linear filtering of a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth but no colour attachment, so colour output and reads are switched
    // off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) return "the shadow map framebuffer is incomplete";

    // Glyph pages have one byte per texel with rows packed tightly. GL's default alignment of 4
    // would expect padding whenever a row's length is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL errors stay pending until read, so one raised before Init would be reported here as well.
    return glGetError() == GL_NO_ERROR ? std::string() : "GL reported an error while setting up the renderer";
}

// Packs the primitive shapes into one vertex and one index buffer, so a change of shape needs only
// another index range. The instance buffer is created here but filled by Render.
void GlesRenderer::Impl::CreateMeshBuffers() {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        PrimitiveMesh m = PrimitiveMesh::Build(static_cast<PrimitiveKind>(k));
        // Indices are 16 bits wide, so the shapes together may have at most 65536 vertices. If the
        // shapes before this one hold 24 vertices, its index 3 is stored as 27.
        auto base = static_cast<uint16_t>(vertices.size());
        primitives[k] = {static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(m.indices.size())};
        // GLES 3.0 has no base-vertex draws, so the indices carry the offset.
        for (uint16_t i : m.indices) indices.push_back(uint16_t(base + i));
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    }
    glGenVertexArrays(1, &meshVao);
    glGenBuffers(1, &meshVbo);
    glGenBuffers(1, &meshIbo);
    glGenBuffers(1, &instanceVbo);
    glBindVertexArray(meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 3 to 6 carry four vectors from the start of the instance, 7 its colour and 8 its
    // emissive; they advance per instance, while 0 to 2 advance per vertex.
    for (int a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribDivisor(GLuint(a), 1);
    }
    // Attribute pointers capture the array buffer bound at the time, so instanceVbo has to be
    // bound by now.
    BindInstances(0);
    glBindVertexArray(0);
}

// Instance attributes start at the batch's first instance: GLES 3.0 has no base instance.
void GlesRenderer::Impl::BindInstances(size_t first) {
    // Expects meshVao and instanceVbo to be bound. A batch that begins at instance 10 starts 10 *
    // sizeof(MeshGpuInstance) bytes in.
    size_t base = first * sizeof(MeshGpuInstance);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshGpuInstance), Offset(base + size_t(c) * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshGpuInstance), Offset(base + offsetof(MeshGpuInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshGpuInstance), Offset(base + offsetof(MeshGpuInstance, emissive)));
}

// Brings the page textures level with the glyph atlas. Render calls it after the canvas geometry
// is built with the text renderer, so that glyphs placed in the atlas by then can be drawn in the
// same frame.
void GlesRenderer::Impl::UploadAtlas() {
    GlyphAtlas& atlas = text->fonts().atlas();
    const int size = GlyphAtlas::kPageSize;
    if (atlas.generation() != atlasGeneration) {
        // The atlas started over: every page is new.
        if (!atlasPages.empty()) glDeleteTextures(GLsizei(atlasPages.size()), atlasPages.data());
        // With the list empty, the loop below creates each page again and uploads it whole.
        atlasPages.clear();
        atlasGeneration = atlas.generation();
    }
    for (size_t i = 0; i < atlas.pages().size(); ++i) {
        const GlyphAtlas::Page& p = atlas.pages()[i];
        if (i >= atlasPages.size()) {
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, p.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            atlasPages.push_back(tex);
            atlas.MarkUploaded(int(i));
        } else if (p.dirtyMaxY > p.dirtyMinY) {
            glBindTexture(GL_TEXTURE_2D, atlasPages[i]);
            // Sends the changed rows at full width. Dirty rows 16 up to 48 upload 32 rows,
            // starting at byte 16 * size; dirtyMaxY is one past the last row.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyMinY, size, p.dirtyMaxY - p.dirtyMinY, GL_RED, GL_UNSIGNED_BYTE,
                            &p.pixels[size_t(p.dirtyMinY) * size]);
            atlas.MarkUploaded(int(i));
        }
    }
}

// Fills the shadow map with depth as seen from the sun. It leaves its own viewport set and culling
// off, both of which Render sets again before the main view.
void GlesRenderer::Impl::ShadowPass(const RenderWorld&, const Matrix4& lightVp) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // planes and quads are single-sided but still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    glUniformMatrix4fv(shadowLightVp, 1, GL_FALSE, lightVp.m);
    glBindVertexArray(meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (const MeshBatch& b : meshes.batches()) {
        // See-through batches cast no shadow, whatever their castShadows flag says.
        if (b.blend != BlendMode::Opaque || !b.castShadows) continue;
        BindInstances(b.firstInstance);
        const PrimitiveRange& r = primitives[size_t(b.kind)];
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_SHORT, Offset(r.firstIndex * 2),
                                GLsizei(b.instanceCount));
        Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs twice per frame over the same batches, first for the opaque ones and then for the rest. The
// caller sets depth writes and culling to suit.
void GlesRenderer::Impl::MeshPass(const RenderWorld& w, const Matrix4& vp, const Matrix4& lightVp, bool transparent) {
    const RenderEnvironment& env = w.environment();
    const DirectionalLight& light = env.light;
    lit.Use();
    glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, vp.m);
    glUniformMatrix4fv(litU.lightViewProj, 1, GL_FALSE, lightVp.m);
    glUniform1i(litU.texture, 0);
    glUniform1i(litU.shadowMap, 1);
    glUniform1i(litU.shadows, light.shadows ? 1 : 0);
    // The light stores the way it travels; the uniform takes the opposite, from the surface
    // towards the sun.
    Vector3 toLight = -light.direction.normalized();
    glUniform3f(litU.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(litU.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(litU.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform1f(litU.shadowStrength, light.shadowStrength);
    // The size of one texel in texture coordinates, 1/2048 for the default map.
    glUniform2f(litU.shadowTexel, 1.0f / float(shadowSize), 1.0f / float(shadowSize));
    litU.fog.Set(w);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // Unit 0 has to be active again, because the loop and the later passes bind their textures
    // without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (const MeshBatch& b : meshes.batches()) {
        // Skips batches of the other kind: with transparent false, an additive batch gives true !=
        // false and is passed over.
        if ((b.blend != BlendMode::Opaque) != transparent) continue;
        SetBlend(b.blend);
        glUniform1i(litU.useTexture, b.texture.empty() ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        BindInstances(b.firstInstance);
        const PrimitiveRange& r = primitives[size_t(b.kind)];
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_SHORT, Offset(r.firstIndex * 2),
                                GLsizei(b.instanceCount));
        Draw();
    }
    // The sky is drawn straight after the opaque run and does not set blending itself.
    SetBlend(BlendMode::Opaque);
}

void GlesRenderer::Impl::SkyPass(const RenderWorld& w, const Matrix4& vp) {
    const SkyGradient& s = w.environment().sky;
    // Takes clip-space positions back to the world, the reverse of the matrix the meshes use.
    Matrix4 inv = vp.Inverse();
    Vector3 e = w.camera().position;
    sky.Use();
    glUniformMatrix4fv(skyInvVp, 1, GL_FALSE, inv.m);
    glUniform3f(skyEye, e.x, e.y, e.z);
    glUniform3f(skyTop, s.top.r, s.top.g, s.top.b);
    glUniform3f(skyHorizon, s.horizon.r, s.horizon.g, s.horizon.b);
    // Drawn after the opaque meshes at the far plane, so covered pixels are never shaded.
    glDepthFunc(GL_LEQUAL);
    // Cleared depth is 1.0, so a sky fragment at exactly that depth passes GL_LEQUAL but would
    // fail GL_LESS.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
    glEnable(GL_CULL_FACE);
    // The depth mask is left off, as Render wants it for the see-through passes that follow.
    glDepthFunc(GL_LESS);
}

// Draws trails and world sprites from one shared stream. Depth testing stays on, so solid objects
// in front still hide them.
void GlesRenderer::Impl::RibbonPass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.ribbonBatches().empty()) return;
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
    // the GPU to finish with last frame's data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effects.vertices().size() * sizeof(WorldGpuVertex)),
                 effects.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(effects.indices().size() * 4), effects.indices().data(),
                 GL_STREAM_DRAW);
    ribbon.Use();
    glUniformMatrix4fv(ribbonU.viewProj, 1, GL_FALSE, vp.m);
    glUniform1i(ribbonU.texture, 0);
    ribbonU.fog.Set(w);
    // Ribbons turn to face the eye and sprites may be seen from behind, so their winding cannot be
    // relied on.
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.ribbonBatches()) {
        // This pass has no opaque mode, so anything but additive is drawn as alpha.
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        glUniform1i(ribbonU.useTexture, b.texture.empty() ? 0 : 1);
        glUniform1i(ribbonU.additive, blend == BlendMode::Additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        // Indices here are 32 bits, so a batch starting at index 36 begins at byte 144.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, Offset(size_t(b.first) * 4));
        Draw();
    }
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::Impl::ParticlePass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.particleBatches().empty()) return;
    const RenderCamera& cam = w.camera();
    // One pair of axes serves the whole pass, so the squares lie parallel to the view plane and do
    // not each turn towards the eye.
    Vector3 right = cam.rotation * Vector3::right(), up = cam.rotation * Vector3::up();
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effects.particles().size() * sizeof(ParticleGpuInstance)),
                 effects.particles().data(), GL_STREAM_DRAW);
    particle.Use();
    glUniformMatrix4fv(particleU.viewProj, 1, GL_FALSE, vp.m);
    glUniform3f(particleRight, right.x, right.y, right.z);
    glUniform3f(particleUp, up.x, up.y, up.z);
    glUniform1i(particleU.texture, 0);
    particleU.fog.Set(w);
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.particleBatches()) {
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        glUniform1i(particleU.useTexture, b.texture.empty() ? 0 : 1);
        glUniform1i(particleU.additive, blend == BlendMode::Additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        // There is no base instance to pass to the draw, so the pointers move instead: with
        // 32-byte instances, a batch starting at 100 begins at byte 3200.
        size_t base = size_t(b.first) * sizeof(ParticleGpuInstance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleGpuInstance), Offset(base));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleGpuInstance), Offset(base + 16));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
        Draw();
    }
    glEnable(GL_CULL_FACE);
}

// Blends a screen-wide triangle over the finished 3D view. It comes before the canvas, so the
// interface is not darkened.
void GlesRenderer::Impl::VignettePass(const RenderWorld& w) {
    const VignetteSettings& v = w.environment().vignette;
    if (v.intensity <= 0.0f) return;
    vignette.Use();
    glUniform4f(vigColor, v.color.r, v.color.g, v.color.b, v.color.a);
    glUniform1f(vigIntensity, Mathf::Clamp01(v.intensity));
    // The floor of 0.01 keeps a zero or negative smoothness from reaching the shader.
    glUniform1f(vigSmoothness, std::max(v.smoothness, 0.01f));
    SetBlend(BlendMode::Alpha);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
}

// Draws the overlay on top of the finished view. Depth testing is off by now, so batch order alone
// decides what covers what and must be kept.
void GlesRenderer::Impl::CanvasPass(const RenderWorld& w) {
    if (canvasGeometry.batches().empty()) return;
    const RenderCamera& cam = w.camera();
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(canvasGeometry.vertices().size() * sizeof(CanvasGpuVertex)),
                 canvasGeometry.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(canvasGeometry.indices().size() * 4),
                 canvasGeometry.indices().data(), GL_STREAM_DRAW);
    canvas.Use();
    glUniform2f(canvasScreen, float(cam.pixelWidth), float(cam.pixelHeight));
    glUniform1i(canvasImage, 0);
    glUniform1i(canvasAtlas, 1);
    SetBlend(BlendMode::Alpha);
    for (const CanvasBatch& b : canvasGeometry.batches()) {
        glActiveTexture(GL_TEXTURE1);
        // A batch without a valid page, such as one with -1, gets the white texture, so unit 1
        // does not keep the page of an earlier batch or the shadow map.
        GLuint page = b.atlasPage >= 0 && size_t(b.atlasPage) < atlasPages.size() ? atlasPages[size_t(b.atlasPage)]
                                                                                 : textures.white();
        glBindTexture(GL_TEXTURE_2D, page);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, Offset(size_t(b.firstIndex) * 4));
        Draw();
    }
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because destroying the unique_ptr needs the complete Impl type.
GlesRenderer::~GlesRenderer() = default;

// Returns an empty string on success or the error text. A null `text` selects the shared default
// renderer.
std::string GlesRenderer::Init(TextRenderer* text) {
    impl_->text = text ? text : &TextRenderer::Default();
    std::string err = impl_->Init();
    impl_->ready = err.empty();
    return err;
}

const RenderStats& GlesRenderer::stats() const { return impl_->stats; }
void GlesRenderer::SetTextureResolver(GlTextureCache::Resolver resolver) { impl_->textures.SetResolver(std::move(resolver)); }
// Call this before Init, which allocates the texture at this size. Values below 64 are raised to
// 64.
void GlesRenderer::SetShadowMapSize(int texels) { impl_->shadowSize = std::max(64, texels); }

// Builds everything on the CPU first and then submits it, so the two timings in the stats stay
// separate. The world must stay unchanged during the call, since the passes read it again.
void GlesRenderer::Render(const RenderWorld& world) {
    Impl& r = *impl_;
    if (!r.ready) return;
    double t0 = ThreadCpuMs();
    r.meshes.Build(world);
    r.effects.Build(world);
    r.canvasGeometry.Build(world.canvas(), r.text);
    const RenderCamera& cam = world.camera();
    Matrix4 vp = cam.viewProjection();
    const DirectionalLight& light = world.environment().light;
    // Computed even with shadows off, because MeshPass uploads it either way.
    Matrix4 lightVp = LightViewProjection(cam, light, r.shadowSize);
    double t1 = ThreadCpuMs();

    // Resets the draw count too, which the passes then raise through Draw().
    r.stats = {};
    r.stats.meshInstances = int(r.meshes.instances().size());
    r.stats.meshBatches = int(r.meshes.batches().size());
    r.stats.particles = int(r.effects.particles().size());
    // Includes the four vertices of each visible sprite, since sprites share the trails' stream.
    r.stats.trailVertices = int(r.effects.vertices().size());
    r.stats.canvasBatches = int(r.canvasGeometry.batches().size());

    r.UploadAtlas();
    // One upload serves the shadow pass and both mesh passes.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.meshes.instances().size() * sizeof(MeshGpuInstance)),
                 r.meshes.instances().data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Must come before the clears: glClear leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    // Without batches the map would go unread, as MeshPass then draws nothing.
    if (light.shadows && !r.meshes.batches().empty()) r.ShadowPass(world, lightVp);

    glViewport(0, 0, cam.pixelWidth, cam.pixelHeight);
    const Color& h = world.environment().sky.horizon;
    glClearColor(h.r, h.g, h.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Triangles wind clockwise on screen when seen from outside (the world is left-handed).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    r.MeshPass(world, vp, lightVp, false);
    r.SkyPass(world, vp);
    // See-through surfaces still test against solid depth but do not write their own, so one drawn
    // early cannot cut out another behind it.
    glDepthMask(GL_FALSE);
    r.MeshPass(world, vp, lightVp, true);
    r.RibbonPass(world, vp);
    r.ParticlePass(world, vp);
    // The vignette and canvas cover the screen whatever the scene's depth holds.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    r.VignettePass(world);
    r.CanvasPass(world);
    // Leaves depth writes on and blending off for whatever uses the context next.
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
    glBindVertexArray(0);
    double t2 = ThreadCpuMs();
    r.stats.cpuBuildMs = t1 - t0;
    r.stats.cpuSubmitMs = t2 - t1;
}

}  // namespace engine
