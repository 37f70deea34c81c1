/*
 * Draws a RenderWorld with OpenGL ES 3.0. Render first turns the world into batches on the CPU,
 * then uploads shared data and runs the passes: shadow map, opaque meshes, sky, see-through
 * meshes, trails, particles, world-space canvases, vignette, screen canvas. The passes inherit GL
 * state from Render and from each other (depth writes, blending, culling, scissor), so moving one
 * means checking what it relies on. Impl owns the GL objects behind the public class. Init must
 * succeed before Render does anything, and the context must be current throughout, destruction
 * included.
 */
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
#include "engine/render/SkyExtent.h"

namespace engine {
namespace {

// Joins seconds and nanoseconds as milliseconds: 2 s and 500,000 ns give 2000.5. The struct starts
// zeroed, so a failed call reads as 0.
double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Time used by the calling thread alone; work done on a driver's own threads does not show here.
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// Sums the threads of the whole process, which brings in what a software rasteriser does on
// threads of its own.
double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// With a buffer bound, GL takes the pointer argument of attribute and draw calls as a byte offset
// into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Colour and alpha blending that keeps the target's alpha at 1, so read-backs are opaque.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    // For a source of 0.8 with alpha 0.5 over a target of 0.4, additive gives 0.4 + 0.4 = 0.8 and
    // alpha gives 0.4 + 0.2 = 0.6. The last two factors drop the source's alpha and keep the
    // target's.
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// Objects drawn by one GL instance (see GlInstanceTexture): meshes, particles.
constexpr int kMeshGroup = 32;
// At 4 corners and 6 indices a square, one group is 256 vertices and 384 indices.
constexpr int kParticleGroup = 64;

// A primitive's vertex in the replicated mesh buffer: `copy` is its place in the group.
struct GroupVertex {
    MeshVertex v;
    // Runs from 0 to kMeshGroup - 1 and is the same for all the vertices of one copy.
    float copy;
};

// Where a primitive's first copy starts in the shared index buffer, and its index count.
struct PrimitiveRange {
    // Counted in indices, not bytes, so draws multiply by 2 for the 16-bit type. The count covers
    // a single copy; the other copies of the group follow directly after it.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// The same triangles with the corners that share a position merged (normals and texture
// coordinates are then those of one face): for the shadow map, where only depth counts, it
// shades a third of the vertices.
PrimitiveMesh Weld(const PrimitiveMesh& m) {
    PrimitiveMesh out;
    // Maps each old vertex to its merged one. A box with 24 face corners would come down to 8
    // vertices while its 36 indices stay 36, so triangle counts do not change.
    std::vector<uint16_t> remap(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i].position;
        // Positions must be exactly equal to merge, and the first vertex found at a position gives
        // its normal and texture coordinates. The search is quadratic, which is acceptable because
        // it runs on the small primitives during set-up only.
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
    // A location of -1, whether not looked up yet or not used by the program, makes the matching
    // glUniform call do nothing.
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
    // With groups of 32, 70 objects from `first` 10 make 2 instances for objects 10 to 73 and one
    // plain draw of 6 copies for objects 74 to 79. A count of 0 draws nothing.
    uint32_t full = count / uint32_t(groupSize), rest = count % uint32_t(groupSize);
    int draws = 0;
    if (full > 0) {
        glUniform1i(u.first, GLint(first));
        // One instance covers a whole group, so its index count is that of all the copies
        // together.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount * uint32_t(groupSize)), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(indexOffsetBytes), GLsizei(full));
        ++draws;
    }
    if (rest > 0) {
        glUniform1i(u.first, GLint(first + full * uint32_t(groupSize)));
        // The copies lie one after another in the index buffer, so drawing `rest` times one copy's
        // indices stops exactly after the last object needed.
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
        // The end is kept a little beyond the start, so equal or reversed settings still give a
        // range of positive width.
        glUniform2f(fogRange, f.start, std::max(f.end, f.start + 1e-3f));
        glUniform1f(fogOn, f.enabled ? 1.0f : 0.0f);
    }
};

// A lit mesh program (one per texturing variant) and its uniforms.
struct LitProgram {
    // The locations below belong to this program object alone and are valid once Build has
    // succeeded; the two lit variants each have their own set.
    GlProgram program;
    int viewProj = -1, lightViewProj = -1, texture = -1, shadowMap = -1, toLight = -1, lightColor = -1,
        ambient = -1, shadowStrength = -1, shadowTexel = -1, normalOffset = -1, depthBias = -1;
    FogUniforms fog;
    GroupUniforms group;

    std::string Build(const char* name, const char* defines) {
        // Both variants come from the same two sources and differ only in the defines. On failure
        // the locations stay at -1.
        std::string err = program.Build(name, GlesShaders::kLitVertex, GlesShaders::kLitFragment, defines);
        if (!err.empty()) return err;
        viewProj = program.Uniform("uViewProj");
        lightViewProj = program.Uniform("uLightViewProj");
        texture = program.Uniform("uTexture");
        shadowMap = program.Uniform("uShadowMap");
        toLight = program.Uniform("uToLight");
        lightColor = program.Uniform("uLightColor");
        ambient = program.Uniform("uAmbient");
        shadowStrength = program.Uniform("uShadowStrength");
        shadowTexel = program.Uniform("uShadowTexel");
        normalOffset = program.Uniform("uNormalOffset");
        depthBias = program.Uniform("uDepthBias");
        fog.Find(program);
        group.Find(program);
        return err;
    }

    // The frame's camera, sun, shadow map and fog; the program is left in use.
    void SetFrame(const RenderWorld& w, const Matrix4& vp, const ShadowFit& sun, int shadowSize) const {
        const RenderEnvironment& env = w.environment();
        const DirectionalLight& light = env.light;
        // glUniform calls write to the program in use, so this has to come before the settings
        // below.
        program.Use();
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, vp.m);
        glUniformMatrix4fv(lightViewProj, 1, GL_FALSE, sun.viewProjection().m);
        // The texture units are a convention shared with the passes: 0 for the image, 1 for the
        // shadow map, 2 for the instance data.
        glUniform1i(texture, 0);
        glUniform1i(shadowMap, 1);
        glUniform1i(group.instances, 2);
        // The light's direction is the way its rays travel; the shader is given the opposite,
        // unit-length vector towards the sun.
        Vector3 toSun = -light.direction.normalized();
        glUniform3f(toLight, toSun.x, toSun.y, toSun.z);
        glUniform3f(lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                    light.color.b * light.intensity);
        glUniform3f(ambient, env.ambient.r, env.ambient.g, env.ambient.b);
        // With shadows off, Render skips the shadow pass and the map may hold an older frame, so a
        // strength of 0 goes with it.
        glUniform1f(shadowStrength, light.shadows ? light.shadowStrength : 0.0f);
        // Biases in world units: a normal offset of a texel and a half, and 2 cm of depth.
        glUniform1f(shadowTexel, 1.0f / float(shadowSize));
        // With shadow texels of 0.04 units the offset is 0.06 units, so a coarser shadow map gets
        // a larger one by itself.
        glUniform1f(normalOffset, 1.5f * sun.texelSize());
        // Divided by the depth of the sun's box to turn world units into the map's 0 to 1 range:
        // 0.02 over a depth of 50 is 0.0004. The lower bound avoids dividing by zero.
        glUniform1f(depthBias, 0.02f / std::max(sun.depth(), 1e-3f));
        fog.Set(w);
    }
};

// A trail or particle program (one per texturing variant) and its uniforms.
struct EffectProgram {
    // Ribbons and particles share this type. A uniform that one of their shaders lacks gets
    // location -1, and setting it has no effect.
    GlProgram program;
    int viewProj = -1, texture = -1, additive = -1, camRight = -1, camUp = -1;
    FogUniforms fog;
    GroupUniforms group;

    std::string Build(const char* name, const char* vs, const char* fs, const char* defines) {
        std::string err = program.Build(name, vs, fs, defines);
        if (!err.empty()) return err;
        viewProj = program.Uniform("uViewProj");
        texture = program.Uniform("uTexture");
        additive = program.Uniform("uAdditive");
        camRight = program.Uniform("uCamRight");
        camUp = program.Uniform("uCamUp");
        fog.Find(program);
        group.Find(program);
        return err;
    }

    // The frame's camera and fog; the program is left in use.
    void SetFrame(const RenderWorld& w, const Matrix4& vp) const {
        program.Use();
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, vp.m);
        glUniform1i(texture, 0);
        glUniform1i(group.instances, 2);
        const RenderCamera& cam = w.camera();
        // The camera's own axes in world space, from which flat shapes can be turned to face the
        // viewer.
        Vector3 right = cam.rotation * Vector3::right(), up = cam.rotation * Vector3::up();
        glUniform3f(camRight, right.x, right.y, right.z);
        glUniform3f(camUp, up.x, up.y, up.z);
        fog.Set(w);
    }
};

}  // namespace

// Holds the GL objects, the reused CPU-side builders and the passes. Init fills the handles,
// Render drives the passes, and the destructor frees the raw handles before the members free their
// own.
struct GlesRenderer::Impl {
    TextRenderer* text = nullptr;
    GlTextureCache textures;
    RenderStats stats;
    // Read by Init to allocate the map and in each frame for the viewport, the fit of the sun's
    // box and the texel size, so it must keep the value it had at Init.
    int shadowSize = 1024;
    int originX = 0, originY = 0;  // where the picture starts in the framebuffer
    // Set when Init succeeds; until then Render returns at once.
    bool ready = false;
    bool passTiming = false;

    LitProgram litPlain, litTextured;
    // Trails and sprites, particles: untextured [0] and textured [1].
    std::array<EffectProgram, 2> ribbon, particle;
    GlProgram shadow, sky, vignette, worldCanvas;
    // The screen's canvas: one program per vertex mode (CanvasGpuVertex::Mode).
    std::array<GlProgram, 3> canvas;
    // Location of uScreen in each canvas program, by the same index as `canvas`.
    std::array<int, 3> canvasScreen{-1, -1, -1};
    int shadowLightVp = -1;
    GroupUniforms shadowGroup;
    int skyInvVp = -1, skyEye = -1, skyTop = -1, skyHorizon = -1;
    int vigColor = -1, vigIntensity = -1, vigSmoothness = -1;
    int worldCanvasVp = -1, worldCanvasModel = -1, worldCanvasImage = -1, worldCanvasAtlas = -1;

    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0;
    // Six texels are 24 floats a mesh instance and 2 texels are 8 floats a particle. The item
    // structs uploaded must have exactly these sizes, since Upload steps through them as plain
    // floats.
    GlInstanceTexture meshInstances{6};
    GlInstanceTexture particleInstances{2};
    // Chosen by this frame's upload and read by both the shadow and the mesh passes;
    // `meshInstances` owns it.
    GLuint meshInstanceTex = 0;
    // Both index the same buffers by primitive kind: `primitives` for the lit passes, `welded` for
    // the shadow pass.
    std::array<PrimitiveRange, kPrimitiveKindCount> primitives{}, welded{};
    GLuint ribbonVao = 0, ribbonVbo = 0, ribbonIbo = 0;
    GLuint particleVao = 0, cornerVbo = 0, cornerIbo = 0;
    GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
    // Bound for full-screen triangles, which have no vertex attributes to read.
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;

    // One texture for each page of the glyph atlas, at the same index, so a batch's atlasPage can
    // look it up directly.
    std::vector<GLuint> atlasPages;
    uint32_t atlasGeneration = 0;

    MeshBatcher meshes;
    EffectGeometry effects;
    CanvasGeometry canvasGeometry;
    std::vector<CanvasGeometry> worldCanvasGeometry;  // one per world-space canvas, reused

    std::string Init();
    std::string BuildPrograms();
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

    // Handles still at 0 are skipped, so this also works when Init stopped early. Textures,
    // programs and instance textures held by members clean up after themselves.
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

// Every program the renderer draws with, and the uniforms that stay fixed: the one place where
// programs are compiled and linked.
std::string GlesRenderer::Impl::BuildPrograms() {
    using namespace GlesShaders;
    // The first failure is kept and stops the building that follows, so the error names one
    // program.
    std::string err;
    if (err.empty()) err = litPlain.Build("lit", "");
    if (err.empty()) err = litTextured.Build("lit textured", "#define LIT_TEXTURED\n");
    if (err.empty()) err = shadow.Build("shadow", kShadowVertex, kShadowFragment);
    if (err.empty()) err = sky.Build("sky", kSkyGradientVertex, kSkyFragment);
    if (err.empty()) err = ribbon[0].Build("ribbon", kRibbonVertex, kRibbonFragment, "");
    if (err.empty())
        err = ribbon[1].Build("ribbon textured", kRibbonVertex, kRibbonFragment, "#define EFFECT_TEXTURED\n");
    if (err.empty()) err = particle[0].Build("particle", kParticleVertex, kParticleFragment, "");
    if (err.empty())
        err = particle[1].Build("particle textured", kParticleVertex, kParticleFragment,
                                "#define EFFECT_TEXTURED\n");
    if (err.empty()) err = vignette.Build("vignette", kSkyVertex, kVignetteFragment);
    if (err.empty())
        err = canvas[CanvasGpuVertex::kImage].Build("canvas images", kCanvasVertex, kCanvasFragment,
                                                    "#define CANVAS_IMAGE\n");
    if (err.empty())
        err = canvas[CanvasGpuVertex::kGlyph].Build("canvas text", kCanvasVertex, kCanvasFragment,
                                                    "#define CANVAS_GLYPH\n");
    if (err.empty())
        err = canvas[CanvasGpuVertex::kPlain].Build("canvas colour", kCanvasVertex, kCanvasFragment,
                                                    "#define CANVAS_PLAIN\n");
    // Built without defines: unlike the screen's canvas, a world-space canvas draws its images,
    // glyphs and plain shapes with this one program.
    if (err.empty()) err = worldCanvas.Build("world canvas", kWorldCanvasVertex, kCanvasFragment);
    if (!err.empty()) return err;

    shadowLightVp = shadow.Uniform("uLightViewProj");
    shadowGroup.Find(shadow);
    skyInvVp = sky.Uniform("uInvViewProj");
    skyEye = sky.Uniform("uEye");
    skyTop = sky.Uniform("uTop");
    skyHorizon = sky.Uniform("uHorizon");
    vigColor = vignette.Uniform("uColor");
    vigIntensity = vignette.Uniform("uIntensity");
    vigSmoothness = vignette.Uniform("uSmoothness");
    // Sampler units are stored in the program object, so setting them once here lasts. The screen
    // size is left to CanvasPass because it can change between frames.
    for (size_t m = 0; m < canvas.size(); ++m) {
        canvasScreen[m] = canvas[m].Uniform("uScreen");
        canvas[m].Use();
        glUniform1i(canvas[m].Uniform("uImage"), 0);
        glUniform1i(canvas[m].Uniform("uAtlas"), 1);
    }
    worldCanvasVp = worldCanvas.Uniform("uViewProj");
    worldCanvasModel = worldCanvas.Uniform("uModel");
    worldCanvasImage = worldCanvas.Uniform("uImage");
    worldCanvasAtlas = worldCanvas.Uniform("uAtlas");
    return err;
}

// Compiles the programs, then makes the buffers, vertex arrays and shadow map. It stops at the
// first error, and whatever was made by then is freed by the destructor.
std::string GlesRenderer::Impl::Init() {
    std::string err = BuildPrograms();
    if (!err.empty()) return err;
    // Building canvas geometry can therefore load images, as the lookup reads a picture's size
    // through the texture cache.
    canvasGeometry.SetImageSizeLookup([this](std::string_view path) { return textures.Size(path); });
    CreateMeshBuffers();

    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonVbo);
    glGenBuffers(1, &ribbonIbo);
    // The vertex array records the attribute layout and the index buffer bound here. It does not
    // record the GL_ARRAY_BUFFER binding, so RibbonPass binds the vertex buffer again before
    // filling it.
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldGpuVertex), Offset(12));
    glEnableVertexAttribArray(2);
    // Colours arrive as bytes scaled to 0 to 1, after 12 bytes of position and 8 of texture
    // coordinates.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldGpuVertex), Offset(20));

    // kParticleGroup squares, each corner tagged with its square's place in the group.
    std::vector<float> corners;
    std::vector<uint16_t> cornerIndices;
    for (int q = 0; q < kParticleGroup; ++q) {
        const float c[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        for (int k = 0; k < 4; ++k) corners.insert(corners.end(), {c[k * 2], c[k * 2 + 1], float(q)});
        // Square 2 starts at vertex 8, so its triangles are 8, 9, 10 and 8, 10, 11.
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
    // Each corner is 12 bytes: two floats of position, then the square's number at byte 8.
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
    // The mode is not normalised, so it reaches the shader as 0, 1 or 2 rather than as a fraction
    // of 255.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(CanvasGpuVertex), Offset(20));

    glGenVertexArrays(1, &emptyVao);
    // Unbinding keeps later index buffer bindings from being recorded in the last vertex array.
    glBindVertexArray(0);

    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Together with the compare mode below, linear filtering blends the results of neighbouring
    // depth comparisons, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns how far a reference depth passes the test against the map, not the
    // stored depth, so the shader must read it through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour writes and reads are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) return "the shadow map framebuffer is incomplete";

    // Glyph pages have one byte a pixel, and the default alignment of 4 would misread rows whose
    // width is not a multiple of 4. The setting belongs to the context and the later uploads
    // depend on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An error raised before Init and not yet collected would be reported here as well.
    return glGetError() == GL_NO_ERROR ? std::string() : "GL reported an error while setting up the renderer";
}

// Writes kMeshGroup copies of each primitive, in full and welded form, into one vertex and one
// index buffer and records where each begins. DrawGroups depends on the copies lying back to back.
void GlesRenderer::Impl::CreateMeshBuffers() {
    std::vector<GroupVertex> vertices;
    std::vector<uint16_t> indices;
    auto add = [&](const PrimitiveMesh& m) {
        // Taken before anything is appended, so it marks the first copy and the size of one copy.
        PrimitiveRange range{static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(m.indices.size())};
        // GLES 3.0 has no base-vertex draws, so the indices carry each copy's offset.
        for (int copy = 0; copy < kMeshGroup; ++copy) {
            // Read before this copy's vertices are added. For a shape of 24 vertices at the start
            // of the buffer, copy 2 has base 48 and its index 5 becomes 53. All the copies of all
            // the shapes together must stay within 65,536 vertices to fit 16-bit indices.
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

// Brings the GL pages in line with the glyph atlas: drops them all after a restart, creates
// textures for new pages and refreshes changed rows of the others. Render calls it after the
// canvases are built and before the first draw that names a page.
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
        // A new page is uploaded whole, so its dirty rows need no separate upload.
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
            // Full-width rows are sent, which lets the source be read without a row stride. Dirty
            // rows 10 to 14, the end excluded, send 4 rows starting at byte 10 times the page
            // size.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyMinY, size, p.dirtyMaxY - p.dirtyMinY, GL_RED,
                            GL_UNSIGNED_BYTE, &p.pixels[size_t(p.dirtyMinY) * size]);
            atlas.MarkUploaded(int(i));
        }
    }
}

// Renders depth from the sun into the shadow map, using the welded shapes. It relies on Render
// having switched depth testing and depth writes on, and it sets its own culling because it runs
// before Render does.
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
    // Pushes the stored depth slightly away from the sun, more so on steep slopes, to keep lit
    // surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    glUniformMatrix4fv(shadowLightVp, 1, GL_FALSE, lightVp.m);
    glUniform1i(shadowGroup.instances, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, meshInstanceTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(meshVao);
    for (const MeshBatch& b : meshes.batches()) {
        // The batch list serves the camera as well, and see-through meshes cast no shadow.
        if (b.blend != BlendMode::Opaque || !b.castShadows) continue;
        // Welded shapes have different offsets but the same index count as the full ones.
        const PrimitiveRange& r = welded[size_t(b.kind)];
        stats.shadowTriangles += int(b.instanceCount * r.indexCount / 3);
        stats.drawCalls += DrawGroups(shadowGroup, kMeshGroup, b.firstInstance, b.instanceCount, r.indexCount,
                                      size_t(r.firstIndex) * 2);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The passes that follow draw into framebuffer 0; Render sets the viewport again after this.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesRenderer::Impl::MeshPass(const RenderWorld& w, const Matrix4& vp, const ShadowFit& sun,
                                  bool transparent) {
    // The plain program is set up last and so is the one in use, which is what `inUse` starts
    // from. Swapping these two lines would draw the first plain batches with the textured program.
    litTextured.SetFrame(w, vp, sun, shadowSize);
    litPlain.SetFrame(w, vp, sun, shadowSize);
    const LitProgram* inUse = &litPlain;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, meshInstanceTex);
    // Unit 0 has to stay active through the loop: batch images are bound there, and a first load
    // in textures.Get binds to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(meshVao);
    for (const MeshBatch& b : meshes.batches()) {
        // Render calls this twice, for the opaque and then the see-through batches. Batches
        // outside the camera's view are listed too, since they may still cast a shadow into it.
        if ((b.blend != BlendMode::Opaque) != transparent || !b.inView) continue;
        SetBlend(b.blend);
        const LitProgram& p = b.texture.empty() ? litPlain : litTextured;
        if (&p != inUse) {
            p.program.Use();
            inUse = &p;
        }
        // Untextured batches leave the old image bound, as the plain program is the variant built
        // without texturing.
        if (!b.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        const PrimitiveRange& r = primitives[size_t(b.kind)];
        stats.meshTriangles += int(b.instanceCount * r.indexCount / 3);
        stats.drawCalls += DrawGroups(p.group, kMeshGroup, b.firstInstance, b.instanceCount, r.indexCount,
                                      size_t(r.firstIndex) * 2);
        // A software rasteriser (llvmpipe) starts shading only at a flush: handing over each
        // opaque batch lets its threads fill pixels while this thread bins the next one.
        if (!transparent) glFlush();
    }
    SetBlend(BlendMode::Opaque);
}

void GlesRenderer::Impl::SkyPass(const RenderWorld& w, const Matrix4& vp) {
    const SkyGradient& s = w.environment().sky;
    const RenderCamera& cam = w.camera();
    Matrix4 inv = vp.Inverse();
    Vector3 e = cam.position;
    // Below the horizon the gradient is the clear colour: only the rising part is drawn (the
    // rasteriser's cost goes by the pixels a triangle covers, even those the depth test rejects).
    SkyExtent::PixelBox box = SkyExtent::Above(inv, e, cam.pixelWidth, cam.pixelHeight);
    // Nothing of the sky's rising part is in view; no GL state has been changed yet, so returning
    // is harmless.
    if (box.empty()) return;
    // The box is relative to the picture, so the picture's place in the framebuffer is added. The
    // full rectangle is put back below for the later passes.
    glScissor(originX + box.x0, originY + box.y0, box.x1 - box.x0, box.y1 - box.y0);
    sky.Use();
    glUniformMatrix4fv(skyInvVp, 1, GL_FALSE, inv.m);
    glUniform3f(skyEye, e.x, e.y, e.z);
    glUniform3f(skyTop, s.top.r, s.top.g, s.top.b);
    glUniform3f(skyHorizon, s.horizon.r, s.horizon.g, s.horizon.b);
    // Drawn after the opaque meshes at the far plane, so covered pixels are never shaded.
    glDepthFunc(GL_LEQUAL);
    // Stays off after this pass; Render wants depth writes off for the see-through passes that
    // follow anyway.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
    glScissor(originX, originY, cam.pixelWidth, cam.pixelHeight);
    glEnable(GL_CULL_FACE);
    // The clear depth and the far plane are both 1, so the sky needed LEQUAL to pass; the other
    // meshes go back to LESS.
    glDepthFunc(GL_LESS);
}

void GlesRenderer::Impl::RibbonPass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.ribbonBatches().empty()) return;
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    // Replacing the whole store each frame lets the driver hand out fresh memory while an earlier
    // frame may still be reading the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effects.vertices().size() * sizeof(WorldGpuVertex)),
                 effects.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(effects.indices().size() * 4), effects.indices().data(),
                 GL_STREAM_DRAW);
    // The loop ends with the textured program in use, matching `inUse` below.
    for (const EffectProgram& p : ribbon) p.SetFrame(w, vp);
    const EffectProgram* inUse = &ribbon[1];
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.ribbonBatches()) {
        // Anything not additive is drawn as alpha, so an opaque setting on a trail or sprite still
        // blends.
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        const EffectProgram& p = ribbon[b.texture.empty() ? 0 : 1];
        if (&p != inUse) {
            p.program.Use();
            inUse = &p;
        }
        glUniform1f(p.additive, blend == BlendMode::Additive ? 1.0f : 0.0f);
        if (!b.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        // These indices are 32-bit, hence 4 bytes each, unlike the 16-bit ones of the meshes.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, Offset(size_t(b.first) * 4));
        Draw();
    }
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::Impl::ParticlePass(const RenderWorld& w, const Matrix4& vp) {
    if (effects.particleBatches().empty()) return;
    const auto& items = effects.particles();
    // Reads the particles as plain floats from their first field, 8 for each one. This is uploaded
    // here and so counts towards the particle pass's time.
    GLuint data = particleInstances.Upload(&items.data()->x, items.size());
    glBindVertexArray(particleVao);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, data);
    glActiveTexture(GL_TEXTURE0);
    // As with the ribbons, the textured program is left in use and `inUse` has to agree.
    for (const EffectProgram& p : particle) p.SetFrame(w, vp);
    const EffectProgram* inUse = &particle[1];
    glDisable(GL_CULL_FACE);
    for (const EffectBatch& b : effects.particleBatches()) {
        BlendMode blend = b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        SetBlend(blend);
        const EffectProgram& p = particle[b.texture.empty() ? 0 : 1];
        if (&p != inUse) {
            p.program.Use();
            inUse = &p;
        }
        glUniform1f(p.additive, blend == BlendMode::Additive ? 1.0f : 0.0f);
        if (!b.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        // Six indices make one square, starting at the front of the corner buffer. A batch of 150
        // particles takes 2 instances of 64 and a plain draw of 22, so 2 draw calls.
        stats.drawCalls += DrawGroups(p.group, kParticleGroup, b.first, b.count, 6, 0);
    }
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::Impl::VignettePass(const RenderWorld& w) {
    const VignetteSettings& v = w.environment().vignette;
    // Skipping the pass avoids a blended triangle over the full picture that would change nothing.
    if (v.intensity <= 0.0f) return;
    vignette.Use();
    glUniform4f(vigColor, v.color.r, v.color.g, v.color.b, v.color.a);
    glUniform1f(vigIntensity, Mathf::Clamp01(v.intensity));
    // Held above zero so that a smoothness of 0 still gives the fade some width.
    glUniform1f(vigSmoothness, std::max(v.smoothness, 0.01f));
    SetBlend(BlendMode::Alpha);
    glBindVertexArray(emptyVao);
    // Three vertices form one triangle for the whole picture; Render has already turned off depth
    // testing and culling.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Draw();
}

// A clipped batch (a UI mask) draws only inside its rectangle, within the picture.
void GlesRenderer::Impl::SetCanvasScissor(const RenderCamera& cam, int32_t clip, const Rect& clipRect) {
    int x0 = 0, y0 = 0, x1 = cam.pixelWidth, y1 = cam.pixelHeight;
    if (clip >= 0) {
        // Edges round outwards so partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21, a
        // width of 11.
        x0 = std::clamp(int(std::floor(clipRect.xMin())), 0, cam.pixelWidth);
        y0 = std::clamp(int(std::floor(clipRect.yMin())), 0, cam.pixelHeight);
        // The lower bound x0 keeps the width from going negative. For a rectangle wholly to the
        // left of the picture both ends become 0, and an empty scissor draws nothing.
        x1 = std::clamp(int(std::ceil(clipRect.xMax())), x0, cam.pixelWidth);
        y1 = std::clamp(int(std::ceil(clipRect.yMax())), y0, cam.pixelHeight);
    }
    glScissor(originX + x0, originY + y0, x1 - x0, y1 - y0);
}

void GlesRenderer::Impl::CanvasPass(const RenderWorld& w) {
    if (canvasGeometry.batches().empty()) return;
    const RenderCamera& cam = w.camera();
    // The programs each keep their own copy of the uniform, so each must get the current picture
    // size.
    for (size_t m = 0; m < canvas.size(); ++m) {
        canvas[m].Use();
        glUniform2f(canvasScreen[m], float(cam.pixelWidth), float(cam.pixelHeight));
    }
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
    // The geometry list keeps the largest size it has needed, so it can be longer than this
    // frame's canvases; its extra entries are old and are not reached.
    for (size_t i = 0; i < canvases.size() && i < worldCanvasGeometry.size(); ++i) {
        if (worldCanvasGeometry[i].batches().empty()) continue;
        glUniformMatrix4fv(worldCanvasModel, 1, GL_FALSE, canvases[i].model.m);
        DrawCanvasGeometry(worldCanvasGeometry[i], w.camera(), false);
    }
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Uploads the stream and draws its batches: the screen's canvas (`screenClips`) run by run with
// the program of each run's mode, a world-space canvas with the program in use.
void GlesRenderer::Impl::DrawCanvasGeometry(const CanvasGeometry& g, const RenderCamera& cam,
                                            bool screenClips) {
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices().size() * sizeof(CanvasGpuVertex)),
                 g.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices().size() * 4), g.indices().data(),
                 GL_STREAM_DRAW);
    // Starts at no mode because CanvasPass leaves the last canvas program in use, so the first run
    // has to choose its own.
    int inUse = -1;
    for (const CanvasBatch& b : g.batches()) {
        glActiveTexture(GL_TEXTURE1);
        // A batch without glyphs has page -1; it and a page with no texture get the white texture,
        // so unit 1 has a valid image either way.
        GLuint page = b.atlasPage >= 0 && size_t(b.atlasPage) < atlasPages.size()
                          ? atlasPages[size_t(b.atlasPage)]
                          : textures.white();
        glBindTexture(GL_TEXTURE_2D, page);
        // Selected before textures.Get, which may load and bind an image on the active unit; on
        // unit 1 that would replace the atlas page.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        SetCanvasScissor(cam, screenClips ? b.clip : -1, b.clipRect);
        if (!screenClips) {
            glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                           Offset(size_t(b.firstIndex) * 4));
            Draw();
            continue;
        }
        // Runs are drawn in list order, not grouped by program, because later shapes must cover
        // earlier ones.
        for (uint32_t i = b.firstRun; i < b.firstRun + b.runCount; ++i) {
            const CanvasRun& run = g.runs()[i];
            // A mode beyond the last program is drawn with the last one, so the array index stays
            // in range.
            int mode = std::min<int>(run.mode, int(canvas.size()) - 1);
            if (mode != inUse) {
                canvas[size_t(mode)].Use();
                inUse = mode;
            }
            glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                           Offset(size_t(run.firstIndex) * 4));
            Draw();
        }
    }
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, because the owning pointer needs that to delete
// it.
GlesRenderer::~GlesRenderer() = default;

std::string GlesRenderer::Init(TextRenderer* text) {
    // A null argument selects the shared default text renderer. The pointer is kept, not owned, so
    // a renderer passed in must outlive the frames drawn with it.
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
    // To be called before Init, which allocates the map at this size.
    impl_->shadowSize = std::max(64, texels);
}

void GlesRenderer::SetPassTiming(bool on) {
    // Timing makes Render wait for the GPU after each pass, so frames take longer while it is on;
    // without it the per-process times stay at their reset value.
    impl_->passTiming = on;
}

void GlesRenderer::SetViewportOrigin(int x, int y) {
    // Takes effect at the next Render; the offset is added to the viewport and to the scissor
    // rectangles.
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
    // Without shadows the null volume tells the batcher that there is no sun's box to keep shadow
    // casters for.
    r.meshes.Build(world, &viewVolume, light.shadows ? &shadowVolume : nullptr);
    r.effects.Build(world);
    r.canvasGeometry.Build(world.canvas(), r.text);
    const auto& worldCanvases = world.worldCanvases();
    if (r.worldCanvasGeometry.size() < worldCanvases.size()) {
        // The list only grows, so canvases reuse their vectors between frames. New entries start
        // without a size lookup, and it is set again on all of them.
        r.worldCanvasGeometry.resize(worldCanvases.size());
        Impl* self = &r;
        for (CanvasGeometry& g : r.worldCanvasGeometry)
            g.SetImageSizeLookup([self](std::string_view path) { return self->textures.Size(path); });
    }
    for (size_t i = 0; i < worldCanvases.size(); ++i)
        r.worldCanvasGeometry[i].Build(worldCanvases[i].list, r.text);
    double t1 = ThreadCpuMs();

    // Cleared after the builds and before the passes, which add their draw calls and triangles to
    // it.
    r.stats = {};
    r.stats.meshInstances = int(r.meshes.instances().size());
    r.stats.meshBatches = int(r.meshes.batches().size());
    r.stats.particles = int(r.effects.particles().size());
    r.stats.trailVertices = int(r.effects.vertices().size());
    r.stats.canvasBatches = int(r.canvasGeometry.batches().size());

    if (r.passTiming) glFinish();
    double mark = t1, processMark = r.passTiming ? ProcessCpuMs() : 0.0;
    // Charges the time since the previous call to the named pass, so the calls must follow the
    // passes in order. With timing on, `mark` is read again after glFinish to keep that wait out
    // of the next pass's thread time.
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
    // Uploaded once for the shadow pass and both mesh passes; this must come before any of them.
    r.meshInstanceTex =
        r.meshInstances.Upload(instances.empty() ? nullptr : instances.data()->model, instances.size());
    endPass(RenderStats::kUpload);

    // The state shared by the shadow and opaque passes. Depth writes must be on here because
    // glClear leaves the depth buffer alone when they are off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (light.shadows && !r.meshes.batches().empty()) r.ShadowPass(world, lightVp);
    endPass(RenderStats::kShadow);

    // Set after the shadow pass, which uses a viewport of the map's own size.
    glViewport(r.originX, r.originY, cam.pixelWidth, cam.pixelHeight);
    // Only the picture's rectangle: a letterboxed window keeps its bars.
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits glClear as well as the draws, and SkyPass and the canvases narrow it
    // later.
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
    // See-through surfaces still test against the opaque depth but write none, so they do not hide
    // one another.
    glDepthMask(GL_FALSE);
    r.MeshPass(world, vp, sun, true);
    // This figure covers the sky and the see-through meshes together, and the one for particles
    // includes the world-space canvases.
    endPass(RenderStats::kSky);
    r.RibbonPass(world, vp);
    endPass(RenderStats::kRibbons);
    r.ParticlePass(world, vp);
    r.WorldCanvasPass(world, vp);
    endPass(RenderStats::kParticles);
    // The vignette and the screen's canvas lie over everything, so their order alone decides what
    // is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    r.VignettePass(world);
    r.CanvasPass(world);
    // Undoes the last canvas clip along with the picture's rectangle, so the next frame's shadow
    // pass can clear and fill its whole map.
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
