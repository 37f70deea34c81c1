#include "engine/gles/GlWarmUp.h"

#include <GLES3/gl3.h>

#include <chrono>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#endif

#include "engine/gles/GlesRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The picture of the hidden draw: a few pixels are enough for every variant to be needed.
constexpr int kWarmPixels = 8;

// Looks at the middle of the warm-up scenes.
void AimWarmCamera(RenderWorld& w) {
    RenderCamera& cam = w.camera();
    cam.position = {0.0f, 4.0f, -8.0f};
    cam.rotation = Quaternion::Euler(20.0f, 0.0f, 0.0f);
    cam.pixelWidth = kWarmPixels;
    cam.pixelHeight = kWarmPixels;
}

// What the title screen draws: the game's shapes (opaque and lit, casting and taking shadows;
// none of the game's shapes is see-through), the sky, and the canvas's plain and text quads.
void BuildTitleWorld(RenderWorld& w) {
    AimWarmCamera(w);
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        MeshInstance m;
        m.kind = static_cast<PrimitiveKind>(k);
        m.world = Matrix4::Translate({float(k) - 2.5f, 0.0f, 0.0f});
        m.material.color = {0.6f, 0.6f, 0.6f, 1.0f};
        w.AddMesh(m);
    }
    MeshInstance ground;
    ground.kind = PrimitiveKind::Plane;
    ground.world = Matrix4::TRS({0, -0.5f, 0}, Quaternion::identity(), {20, 1, 20});
    w.AddMesh(ground);

    CanvasQuad quad;
    quad.corners = CornersOf(Rect(0, 0, kWarmPixels, kWarmPixels));
    quad.color = {0, 0, 0, 0.5f};
    CanvasText text;
    text.corners = quad.corners;
    text.text = "0";
    text.runs = TextRenderer::RunsOf(text.text, TextStyle{});
    w.canvas().AddQuad(quad);
    w.canvas().AddText(text);
}

// What play adds: unlit shapes (shots, the station), trails and particles of both blends, a
// sprite, the hit vignette, a world-space canvas (the enemies' bars) and a free-form canvas
// mesh (the tutorial's mask).
void BuildPlayWorld(RenderWorld& w) {
    AimWarmCamera(w);
    w.environment().vignette.intensity = 0.4f;
    MeshInstance unlit;
    unlit.material.unlit = true;
    w.AddMesh(unlit);

    Trail trail;
    trail.AddPoint({-1, 1, 0}, 0.0f);
    trail.AddPoint({1, 1, 0}, 0.0f);
    w.AddTrail(trail);
    trail.material.blend = BlendMode::Alpha;
    w.AddTrail(trail);
    for (BlendMode blend : {BlendMode::Additive, BlendMode::Alpha}) {
        ParticleEmitterDesc d;
        d.blend = blend;
        d.burstCount = 4;
        d.removeWhenDone = false;
        w.AddParticles(d, {0, 1, 0}, Quaternion::identity());
    }
    w.StepParticles(0.02f);
    w.AddSprite(WorldSprite{});

    CanvasQuad quad;
    quad.corners = CornersOf(Rect(0, 0, kWarmPixels, kWarmPixels));
    CanvasText text;
    text.corners = quad.corners;
    text.text = "0";
    text.runs = TextRenderer::RunsOf(text.text, TextStyle{});
    CanvasMesh mesh;
    mesh.vertices = {
        {{0, 0}, Color::white(), {0, 0}}, {{4, 0}, Color::white(), {1, 0}}, {{0, 4}, Color::white(), {0, 1}}};
    mesh.indices = {0, 1, 2};
    w.canvas().AddMesh(mesh);
    WorldCanvasDraw& bars = w.worldCanvases().emplace_back();
    bars.model = Matrix4::TRS({0, 1, 0}, Quaternion::identity(), {0.1f, 0.1f, 0.1f});
    bars.list.AddQuad(quad);
    bars.list.AddText(text);
}

void DrawHidden(GlesRenderer& renderer, RenderWorld& world) {
    renderer.SetViewportOrigin(0, 0);
    renderer.Render(world);
    // The rasteriser's threads finish (and compile what they need) before the context moves on.
    glFinish();
}

}  // namespace

#if !defined(__EMSCRIPTEN__)
namespace {
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}
}  // namespace
#endif

bool GlWarmUp::EnableParallelCompile() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    if (!HasExtension("GL_KHR_parallel_shader_compile")) return false;
    using MaxThreads = void (*)(GLuint);
    auto maxThreads = reinterpret_cast<MaxThreads>(eglGetProcAddress("glMaxShaderCompilerThreadsKHR"));
    if (!maxThreads) return false;
    // As many threads as the driver likes.
    maxThreads(0xFFFFFFFFu);
    return true;
#endif
}

void GlWarmUp::WarmTitle(GlesRenderer& renderer) {
    // (The pictures' mipmaps need no shader of the driver's: GlMipmaps makes them.)
    RenderWorld world;
    BuildTitleWorld(world);
    DrawHidden(renderer, world);
}

void GlWarmUp::WarmPlay(GlesRenderer& renderer) {
    RenderWorld world;
    BuildPlayWorld(world);
    DrawHidden(renderer, world);
}

GlWarmUp::Result GlWarmUp::Run(GlesRenderer& renderer) {
    Result r;
    Clock::time_point start = Clock::now();
    r.parallelCompile = EnableParallelCompile();
    r.error = renderer.Init();
    r.buildMs = MsSince(start);
    if (!r.error.empty()) return r;
    start = Clock::now();
    WarmTitle(renderer);
    r.warmMs = MsSince(start);
    return r;
}

}  // namespace engine
