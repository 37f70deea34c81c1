#include "engine/gles/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <vector>

#include "engine/gles/CanvasGeometry.h"
#include "engine/gles/GlInstanceTexture.h"
#include "engine/gles/GlProgram.h"
#include "engine/gles/GlesShaders.h"
#include "engine/render/ClipVolume.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Colour and alpha blending that keeps the target's alpha at 1, so read-backs are opaque.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// Objects drawn by one GL instance (see GlInstanceTexture): meshes, particles.
constexpr int kMeshGroup = 32;
constexpr int kParticleGroup = 64;

// A primitive's vertex in the replicated mesh buffer: `copy` is its place in the group.
struct GroupVertex {
    MeshVertex v;
    float copy;
};

// Where a primitive's first copy starts in the shared index buffer, and its index count.
struct PrimitiveRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// The same triangles with the corners that share a position merged (normals and texture
// coordinates are then those of one face): for the shadow map, where only depth counts, and
// for untextured meshes, whose lighting takes the face normal from the pixels, it shades a
// third of the vertices.
PrimitiveMesh Weld(const PrimitiveMesh& m) {
    PrimitiveMesh out;
    std::vector<uint16_t> remap(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i].position;
        size_t j = 0;
        while (j < out.vertices.size() && !(out.vertices[j].position == p)) ++j;
        if (j == out.vertices.size()) out.vertices.push_back(m.vertices[i]);
        remap[i] = static_cast<uint16_t>(j);
    }
    for (uint16_t i : m.indices) out.indices.push_back(remap[i]);
    return out;
}

// Uniforms that locate an object in the instance texture.
struct GroupUniforms {
    int instances = -1, first = -1, group = -1;
    void Find(const GlProgram& p) {
        instances = p.Uniform("uInstances");
        first = p.Uniform("uFirst");
        group = p.Uniform("uGroup");
    }
};

// Draws `count` objects starting at `first`: whole groups as instances of the replicated
// geometry, the remainder as one plain draw of the first copies. Returns the draw calls made.
int DrawGroups(const GroupUniforms& u, int groupSize, uint32_t first, uint32_t count, uint32_t indexCount,
               size_t indexOffsetBytes) {
    glUniform1i(u.group, groupSize);
    uint32_t full = count / uint32_t(groupSize), rest = count % uint32_t(groupSize);
    int draws = 0;
    if (full > 0) {
        glUniform1i(u.first, GLint(first));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount * uint32_t(groupSize)), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(indexOffsetBytes), GLsizei(full));
        ++draws;
    }
    if (rest > 0) {
        glUniform1i(u.first, GLint(first + full * uint32_t(groupSize)));
        glDrawElements(GL_TRIANGLES, GLsizei(indexCount * rest), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(indexOffsetBytes));
        ++draws;
    }
    return draws;
}

// Uniform locations of the programs that fog and texture.
struct FogUniforms {
    int eye = -1, fogColor = -1, fogRange = -1, fogOn = -1;
    void Find(const GlProgram& p) {
        eye = p.Uniform("uEye");
        fogColor = p.Uniform("uFogColor");
        fogRange = p.Uniform("uFogRange");
        fogOn = p.Uniform("uFogOn");
    }
    void Set(const RenderWorld& w) const {
        const FogSettings& f = w.environment().fog;
        Vector3 e = w.camera().position;
        glUniform3f(eye, e.x, e.y, e.z);
        glUniform3f(fogColor, f.color.r, f.color.g, f.color.b);
        glUniform2f(fogRange, f.start, std::max(f.end, f.start + 1e-3f));
        glUniform1f(fogOn, f.enabled ? 1.0f : 0.0f);
    }
};

}  // namespace

struct GlesRenderer::Impl {
    TextRenderer* text = nullptr;
    GlTextureCache textures;
    RenderStats stats;
    int shadowSize = 1024;
    int originX = 0, originY = 0;  // where the picture starts in the framebuffer
    bool ready = false;
    bool passTiming = false;

    GlProgram lit, shadow, sky, ribbon, particle, vignette, canvas, worldCanvas;
    struct {
        int viewProj, lightViewProj, texture, shadowMap, useTexture, faceNormals, shadows, toLight,
            lightColor, ambient, shadowStrength, shadowTexel, normalOffset, depthBias;
        FogUniforms fog;
        GroupUniforms group;
    } litU{};
    int shadowLightVp = -1;
    GroupUniforms shadowGroup;
    int skyInvVp = -1, skyEye = -1, skyTop = -1, skyHorizon = -1;
    struct {
        int viewProj, texture, useTexture, additive;
        FogUniforms fog;
    } ribbonU{}, particleU{};
    int particleRight = -1, particleUp = -1;
    GroupUniforms particleGroup;
    int vigColor = -1, vigIntensity = -1, vigSmoothness = -1;
    int canvasScreen = -1, canvasImage = -1, canvasAtlas = -1;
    int worldCanvasVp = -1, worldCanvasModel = -1, worldCanvasImage = -1, worldCanvasAtlas = -1;

    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0;
    GlInstanceTexture meshInstances{6};
    GlInstanceTexture particleInstances{2};
    GLuint meshInstanceTex = 0;
    std::array<PrimitiveRange, kPrimitiveKindCount> primitives{}, welded{};
    GLuint ribbonVao = 0, ribbonVbo = 0, ribbonIbo = 0;
    GLuint particleVao = 0, cornerVbo = 0, cornerIbo = 0;
    GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;

    std::vector<GLuint> atlasPages;
    uint32_t atlasGeneration = 0;

    MeshBatcher meshes;
    EffectGeometry effects;
    CanvasGeometry canvasGeometry;
    std::vector<CanvasGeometry> worldCanvasGeometry;  // one per world-space canvas, reused

    std::string Init();
    void CreateMeshBuffers();
    void UploadAtlas();
    void ShadowPass(const RenderWorld& w, const Matrix4& lightVp);
    void MeshPass(const RenderWorld& w, const Matrix4& vp, const ShadowFit& sun, bool transparent);
    void SkyPass(const RenderWorld& w, const Matrix4& vp);
    void RibbonPass(const RenderWorld& w, const Matrix4& vp);
    void ParticlePass(const RenderWorld& w, const Matrix4& vp);
    void VignettePass(const RenderWorld& w);
    void CanvasPass(const RenderWorld& w);
    void WorldCanvasPass(const RenderWorld& w, const Matrix4& vp);
    // `screenClips`: the batches' clip rectangles are screen pixels (the screen's canvas); a
    // world-space canvas draws over the whole picture.
    void DrawCanvasGeometry(const CanvasGeometry& g, const RenderCamera& cam, bool screenClips);
    void SetCanvasScissor(const RenderCamera& cam, int32_t clip, const Rect& clipRect);
    void Draw() { ++stats.drawCalls; }

    ~Impl() {
        GLuint buffers[] = {meshVbo,   meshIbo,   ribbonVbo, ribbonIbo,
                            cornerVbo, cornerIbo, canvasVbo, canvasIbo};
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
    if (err.empty()) err = lit.Build("lit", kLitVertex, kLitFragment);
    if (err.empty()) err = shadow.Build("shadow", kShadowVertex, kShadowFragment);
    if (err.empty()) err = sky.Build("sky", kSkyVertex, kSkyFragment);
    if (err.empty()) err = ribbon.Build("ribbon", kRibbonVertex, kRibbonFragment);
    if (err.empty()) err = particle.Build("particle", kParticleVertex, kParticleFragment);
    if (err.empty()) err = vignette.Build("vignette", kSkyVertex, kVignetteFragment);
    if (err.empty()) err = canvas.Build("canvas", kCanvasVertex, kCanvasFragment);
    if (err.empty()) err = worldCanvas.Build("world canvas", kWorldCanvasVertex, kCanvasFragment);
    if (!err.empty()) return err;

    litU.viewProj = lit.Uniform("uViewProj");
    litU.lightViewProj = lit.Uniform("uLightViewProj");
    litU.texture = lit.Uniform("uTexture");
    litU.shadowMap = lit.Uniform("uShadowMap");
    litU.useTexture = lit.Uniform("uUseTexture");
    litU.faceNormals = lit.Uniform("uFaceNormals");
    litU.shadows = lit.Uniform("uShadows");
    litU.toLight = lit.Uniform("uToLight");
    litU.lightColor = lit.Uniform("uLightColor");
    litU.ambient = lit.Uniform("uAmbient");
    litU.shadowStrength = lit.Uniform("uShadowStrength");
    litU.shadowTexel = lit.Uniform("uShadowTexel");
    litU.normalOffset = lit.Uniform("uNormalOffset");
    litU.depthBias = lit.Uniform("uDepthBias");
    litU.fog.Find(lit);
    litU.group.Find(lit);
    shadowLightVp = shadow.Uniform("uLightViewProj");
    shadowGroup.Find(shadow);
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
    particleGroup.Find(particle);
    vigColor = vignette.Uniform("uColor");
    vigIntensity = vignette.Uniform("uIntensity");
    vigSmoothness = vignette.Uniform("uSmoothness");
    canvasScreen = canvas.Uniform("uScreen");
    canvasImage = canvas.Uniform("uImage");
    canvasAtlas = canvas.Uniform("uAtlas");
    worldCanvasVp = worldCanvas.Uniform("uViewProj");
    worldCanvasModel = worldCanvas.Uniform("uModel");
    worldCanvasImage = worldCanvas.Uniform("uImage");
    worldCanvasAtlas = worldCanvas.Uniform("uAtlas");

    canvasGeometry.SetImageSizeLookup([this](std::string_view path) { return textures.Size(path); });
    CreateMeshBuffers();

    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonVbo);
    glGenBuffers(1, &ribbonIbo);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldGpuVertex), Offset(20));

    // kParticleGroup squares, each corner tagged with its square's place in the group.
    std::vector<float> corners;
    std::vector<uint16_t> cornerIndices;
    for (int q = 0; q < kParticleGroup; ++q) {
        const float c[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        for (int k = 0; k < 4; ++k) corners.insert(corners.end(), {c[k * 2], c[k * 2 + 1], float(q)});
        auto b = uint16_t(q * 4);
        cornerIndices.insert(cornerIndices.end(),
                             {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &cornerVbo);
    glGenBuffers(1, &cornerIbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * 4), corners.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cornerIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cornerIndices.size() * 2), cornerIndices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 12, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 12, Offset(8));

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) return "the shadow map framebuffer is incomplete";

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return glGetError() == GL_NO_ERROR ? std::string() : "GL reported an error while setting up the renderer";
}

void GlesRenderer::Impl::CreateMeshBuffers() {
    std::vector<GroupVertex> vertices;
    std::vector<uint16_t> indices;
    auto add = [&](const PrimitiveMesh& m) {
        PrimitiveRange range{static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(m.indices.size())};
        // GLES 3.0 has no base-vertex draws, so the indices carry each copy's offset.
        for (int copy = 0; copy < kMeshGroup; ++copy) {
            auto base = static_cast<uint16_t>(vertices.size());
            for (uint16_t i : m.indices) indices.push_back(uint16_t(base + i));
            for (const MeshVertex& v : m.vertices) vertices.push_back({v, float(copy)});
        }
        return range;
    };
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        PrimitiveMesh m = PrimitiveMesh::Build(static_cast<PrimitiveKind>(k));
        primitives[k] = add(m);
        welded[k] = add(Weld(m));
    }
    glGenVertexArrays(1, &meshVao);
    glGenBuffers(1, &meshVbo);
    glGenBuffers(1, &meshIbo);
    glBindVertexArray(meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GroupVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GroupVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(GroupVertex, v) + offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(GroupVertex, v) + offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(GroupVertex, v) + offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GroupVertex, copy)));
    glBindVertexArray(0);
}

void GlesRenderer::Impl::UploadAtlas() {
    GlyphAtlas& atlas = text->fonts().atlas();
    const int size = GlyphAtlas::kPageSize;
    if (atlas.generation() != atlasGeneration) {
        // The atlas started over: every page is new.
        if (!atlasPages.empty()) glDeleteTextures(GLsizei(atlasPages.size()), atlasPages.data());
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
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyMinY, size, p.dirtyMaxY - p.dirtyMinY, GL_RED,
                            GL_UNSIGNED_BYTE, &p.pixels[size_t(p.dirtyMinY) * size]);
            atlas.MarkUploaded(int(i));
        }
    }
}

void GlesRenderer::Impl::ShadowPass(const RenderWorld&, const Matrix4& lightVp) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces are culled here too: it halves the triangles the rasteriser has to bin, and
    // a closed shape's front faces alone give the same depth from the sun.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    glUniformMatrix4fv(shadowLightVp, 1, GL_FALSE, lightVp.m);
    glUniform1i(shadowGroup.instances, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, meshInstanceTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(meshVao);
    for (const MeshBatch& b : meshes.batches()) {
        if (b.blend != BlendMode::Opaque || !b.castShadows) continue;
        const PrimitiveRange& r = welded[size_t(b.kind)];
        stats.drawCalls += DrawGroups(shadowGroup, kMeshGroup, b.firstInstance, b.instanceCount, r.indexCount,
                                      size_t(r.firstIndex) * 2);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesRenderer::Impl::MeshPass(const RenderWorld& w, const Matrix4& vp, const ShadowFit& sun,
                                  bool transparent) {
    const Matrix4& lightVp = sun.viewProjection();
    const RenderEnvironment& env = w.environment();
    const DirectionalLight& light = env.light;
    lit.Use();
    glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, vp.m);
    glUniformMatrix4fv(litU.lightViewProj, 1, GL_FALSE, lightVp.m);
    glUniform1i(litU.texture, 0);
    glUniform1i(litU.shadowMap, 1);
    glUniform1i(litU.shadows, light.shadows ? 1 : 0);
    Vector3 toLight = -light.direction.normalized();
    glUniform3f(litU.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(litU.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(litU.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform1f(litU.shadowStrength, light.shadowStrength);
    // Biases in world units: a normal offset of a texel and a half, and 2 cm of depth.
    glUniform1f(litU.shadowTexel, 1.0f / float(shadowSize));
    glUniform1f(litU.normalOffset, 1.5f * sun.texelSize());
    glUniform1f(litU.depthBias, 0.02f / std::max(sun.depth(), 1e-3f));
    litU.fog.Set(w);
    glUniform1i(litU.group.instances, 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, meshInstanceTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(meshVao);
    for (const MeshBatch& b : meshes.batches()) {
        if ((b.blend != BlendMode::Opaque) != transparent || !b.inView) continue;
        SetBlend(b.blend);
        // Untextured faces need no corners of their own (see kLitFragment).
        bool textured = !b.texture.empty();
        glUniform1i(litU.useTexture, textured ? 1 : 0);
        glUniform1i(litU.faceNormals, textured ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        const PrimitiveRange& r = textured ? primitives[size_t(b.kind)] : welded[size_t(b.kind)];
        stats.drawCalls += DrawGroups(litU.group, kMeshGroup, b.firstInstance, b.instanceCount, r.indexCount,
                                      size_t(r.firstIndex) * 2);
        // A software rasteriser (llvmpipe) starts shading only at a flush: handing over each
        // opaque batch lets its threads fill pixels while this thread bins the next one.
        if (!transparent) glFlush();
    }
    SetBlend(BlendMode::Opaque);
}

void GlesRenderer::Impl::SkyPass(const RenderWorld& w, const Matrix4& vp) {
    const SkyGradient& s = w.environment().sky;
    Matrix4 inv = vp.Inverse();
    Vector3 e = w.camera().position;
    sky.Use();
    glUniformMatrix4fv(skyInvVp, 1, GL_FALSE, inv.m);
    glUniform3f(skyEye, e.x, e.y, e.z);
    glUniform3f(skyTop, s.top.r, s.top.g, s.top.b);
    glUniform3f(skyHorizon, s.horizon.r, s.horizon.g, s.horizon.b);
    // Drawn after the opaque meshes at the far plane, so covered pixels are never shaded.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
}

void GlesRenderer::Impl::RibbonPass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.ribbonBatches().empty()) return;
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effects.vertices().size() * sizeof(WorldGpuVertex)),
                 effects.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(effects.indices().size() * 4), effects.indices().data(),
                 GL_STREAM_DRAW);
    ribbon.Use();
    glUniformMatrix4fv(ribbonU.viewProj, 1, GL_FALSE, vp.m);
    glUniform1i(ribbonU.texture, 0);
    ribbonU.fog.Set(w);
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.ribbonBatches()) {
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        glUniform1i(ribbonU.useTexture, b.texture.empty() ? 0 : 1);
        glUniform1i(ribbonU.additive, blend == BlendMode::Additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, Offset(size_t(b.first) * 4));
        Draw();
    }
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::Impl::ParticlePass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.particleBatches().empty()) return;
    const RenderCamera& cam = w.camera();
    Vector3 right = cam.rotation * Vector3::right(), up = cam.rotation * Vector3::up();
    const auto& items = effects.particles();
    GLuint data = particleInstances.Upload(&items.data()->x, items.size());
    glBindVertexArray(particleVao);
    particle.Use();
    glUniformMatrix4fv(particleU.viewProj, 1, GL_FALSE, vp.m);
    glUniform3f(particleRight, right.x, right.y, right.z);
    glUniform3f(particleUp, up.x, up.y, up.z);
    glUniform1i(particleU.texture, 0);
    glUniform1i(particleGroup.instances, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, data);
    glActiveTexture(GL_TEXTURE0);
    particleU.fog.Set(w);
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.particleBatches()) {
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        glUniform1i(particleU.useTexture, b.texture.empty() ? 0 : 1);
        glUniform1i(particleU.additive, blend == BlendMode::Additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        stats.drawCalls += DrawGroups(particleGroup, kParticleGroup, b.first, b.count, 6, 0);
    }
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::Impl::VignettePass(const RenderWorld& w) {
    const VignetteSettings& v = w.environment().vignette;
    if (v.intensity <= 0.0f) return;
    vignette.Use();
    glUniform4f(vigColor, v.color.r, v.color.g, v.color.b, v.color.a);
    glUniform1f(vigIntensity, Mathf::Clamp01(v.intensity));
    glUniform1f(vigSmoothness, std::max(v.smoothness, 0.01f));
    SetBlend(BlendMode::Alpha);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
}

// A clipped batch (a UI mask) draws only inside its rectangle, within the picture.
void GlesRenderer::Impl::SetCanvasScissor(const RenderCamera& cam, int32_t clip, const Rect& clipRect) {
    int x0 = 0, y0 = 0, x1 = cam.pixelWidth, y1 = cam.pixelHeight;
    if (clip >= 0) {
        x0 = std::clamp(int(std::floor(clipRect.xMin())), 0, cam.pixelWidth);
        y0 = std::clamp(int(std::floor(clipRect.yMin())), 0, cam.pixelHeight);
        x1 = std::clamp(int(std::ceil(clipRect.xMax())), x0, cam.pixelWidth);
        y1 = std::clamp(int(std::ceil(clipRect.yMax())), y0, cam.pixelHeight);
    }
    glScissor(originX + x0, originY + y0, x1 - x0, y1 - y0);
}

void GlesRenderer::Impl::CanvasPass(const RenderWorld& w) {
    if (canvasGeometry.batches().empty()) return;
    const RenderCamera& cam = w.camera();
    canvas.Use();
    glUniform2f(canvasScreen, float(cam.pixelWidth), float(cam.pixelHeight));
    glUniform1i(canvasImage, 0);
    glUniform1i(canvasAtlas, 1);
    SetBlend(BlendMode::Alpha);
    DrawCanvasGeometry(canvasGeometry, cam, true);
}

void GlesRenderer::Impl::WorldCanvasPass(const RenderWorld& w, const Matrix4& vp) {
    const auto& canvases = w.worldCanvases();
    if (canvases.empty()) return;
    worldCanvas.Use();
    glUniformMatrix4fv(worldCanvasVp, 1, GL_FALSE, vp.m);
    glUniform1i(worldCanvasImage, 0);
    glUniform1i(worldCanvasAtlas, 1);
    SetBlend(BlendMode::Alpha);
    // Seen from either side; hidden by what stands in front, but writing no depth itself, so
    // its own layers blend in painter's order.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    for (size_t i = 0; i < canvases.size() && i < worldCanvasGeometry.size(); ++i) {
        if (worldCanvasGeometry[i].batches().empty()) continue;
        glUniformMatrix4fv(worldCanvasModel, 1, GL_FALSE, canvases[i].model.m);
        DrawCanvasGeometry(worldCanvasGeometry[i], w.camera(), false);
    }
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Uploads the stream and draws its batches with the program in use.
void GlesRenderer::Impl::DrawCanvasGeometry(const CanvasGeometry& g, const RenderCamera& cam,
                                            bool screenClips) {
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices().size() * sizeof(CanvasGpuVertex)),
                 g.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices().size() * 4), g.indices().data(),
                 GL_STREAM_DRAW);
    for (const CanvasBatch& b : g.batches()) {
        glActiveTexture(GL_TEXTURE1);
        GLuint page = b.atlasPage >= 0 && size_t(b.atlasPage) < atlasPages.size()
                          ? atlasPages[size_t(b.atlasPage)]
                          : textures.white();
        glBindTexture(GL_TEXTURE_2D, page);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        SetCanvasScissor(cam, screenClips ? b.clip : -1, b.clipRect);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       Offset(size_t(b.firstIndex) * 4));
        Draw();
    }
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

std::string GlesRenderer::Init(TextRenderer* text) {
    impl_->text = text ? text : &TextRenderer::Default();
    std::string err = impl_->Init();
    impl_->ready = err.empty();
    return err;
}

const RenderStats& GlesRenderer::stats() const {
    return impl_->stats;
}
void GlesRenderer::SetTextureResolver(GlTextureCache::Resolver resolver) {
    impl_->textures.SetResolver(std::move(resolver));
}
void GlesRenderer::SetShadowMapSize(int texels) {
    impl_->shadowSize = std::max(64, texels);
}

void GlesRenderer::SetPassTiming(bool on) {
    impl_->passTiming = on;
}

void GlesRenderer::SetViewportOrigin(int x, int y) {
    impl_->originX = x;
    impl_->originY = y;
}

void GlesRenderer::Render(const RenderWorld& world) {
    Impl& r = *impl_;
    if (!r.ready) return;
    double t0 = ThreadCpuMs();
    const RenderCamera& cam = world.camera();
    Matrix4 vp = cam.viewProjection();
    const DirectionalLight& light = world.environment().light;
    ShadowFit sun(cam, light, r.shadowSize);
    const Matrix4& lightVp = sun.viewProjection();
    // Only what the camera or the sun's box can see goes to the GPU.
    ClipVolume viewVolume(vp), shadowVolume(lightVp);
    r.meshes.Build(world, &viewVolume, light.shadows ? &shadowVolume : nullptr);
    r.effects.Build(world);
    r.canvasGeometry.Build(world.canvas(), r.text);
    const auto& worldCanvases = world.worldCanvases();
    if (r.worldCanvasGeometry.size() < worldCanvases.size()) {
        r.worldCanvasGeometry.resize(worldCanvases.size());
        Impl* self = &r;
        for (CanvasGeometry& g : r.worldCanvasGeometry)
            g.SetImageSizeLookup([self](std::string_view path) { return self->textures.Size(path); });
    }
    for (size_t i = 0; i < worldCanvases.size(); ++i)
        r.worldCanvasGeometry[i].Build(worldCanvases[i].list, r.text);
    double t1 = ThreadCpuMs();

    r.stats = {};
    r.stats.meshInstances = int(r.meshes.instances().size());
    r.stats.meshBatches = int(r.meshes.batches().size());
    r.stats.particles = int(r.effects.particles().size());
    r.stats.trailVertices = int(r.effects.vertices().size());
    r.stats.canvasBatches = int(r.canvasGeometry.batches().size());

    if (r.passTiming) glFinish();
    double mark = t1, processMark = r.passTiming ? ProcessCpuMs() : 0.0;
    auto endPass = [&](RenderStats::Pass pass) {
        double now = ThreadCpuMs();
        r.stats.passCpuMs[pass] = now - mark;
        mark = now;
        if (r.passTiming) {
            glFinish();
            double process = ProcessCpuMs();
            r.stats.passProcessMs[pass] = process - processMark;
            processMark = process;
            mark = ThreadCpuMs();
        }
    };
    r.UploadAtlas();
    const auto& instances = r.meshes.instances();
    r.meshInstanceTex =
        r.meshInstances.Upload(instances.empty() ? nullptr : instances.data()->model, instances.size());
    endPass(RenderStats::kUpload);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (light.shadows && !r.meshes.batches().empty()) r.ShadowPass(world, lightVp);
    endPass(RenderStats::kShadow);

    glViewport(r.originX, r.originY, cam.pixelWidth, cam.pixelHeight);
    // Only the picture's rectangle: a letterboxed window keeps its bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.originX, r.originY, cam.pixelWidth, cam.pixelHeight);
    const Color& h = world.environment().sky.horizon;
    glClearColor(h.r, h.g, h.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Triangles wind clockwise on screen when seen from outside (the world is left-handed).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    r.MeshPass(world, vp, sun, false);
    endPass(RenderStats::kOpaque);
    r.SkyPass(world, vp);
    glDepthMask(GL_FALSE);
    r.MeshPass(world, vp, sun, true);
    endPass(RenderStats::kSky);
    r.RibbonPass(world, vp);
    endPass(RenderStats::kRibbons);
    r.ParticlePass(world, vp);
    r.WorldCanvasPass(world, vp);
    endPass(RenderStats::kParticles);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    r.VignettePass(world);
    r.CanvasPass(world);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
    glBindVertexArray(0);
    endPass(RenderStats::kOverlay);
    double t2 = ThreadCpuMs();
    r.stats.cpuBuildMs = t1 - t0;
    r.stats.cpuSubmitMs = t2 - t1;
}

}  // namespace engine
