#pragma once
#include "engine/render/RenderWorld.h"

namespace engine {

// What the last frame cost and contained.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int meshBatches = 0;
    int particles = 0;
    int trailVertices = 0;
    int canvasBatches = 0;
    int meshTriangles = 0;     // mesh triangles sent to the camera's view
    int shadowTriangles = 0;   // and to the shadow map
    double cpuBuildMs = 0.0;   // our own batching and geometry building, no GL calls
    double cpuSubmitMs = 0.0;  // CPU time from the first GL call of the frame until the last returns
    // The submit time by pass: uploads, shadow map, opaque meshes, sky and transparent meshes,
    // trails and sprites, particles, vignette and canvas.
    enum Pass { kUpload, kShadow, kOpaque, kSky, kRibbons, kParticles, kOverlay, kPassCount };
    double passCpuMs[kPassCount] = {};
    // With pass timing on (GlesRenderer::SetPassTiming): the whole process's CPU time by pass,
    // the rasteriser's threads included, each pass finished before the next starts.
    double passProcessMs[kPassCount] = {};
};

// Draws a render world: the 3D view, then the canvas. Implementations: GlesRenderer (window)
// and NullRenderer (headless).
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the world at the camera's pixel size.
    virtual void Render(const RenderWorld& world) = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace engine
