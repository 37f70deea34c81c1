#pragma once
#include <memory>
#include <string>

#include "engine/gles/GlTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// Draws the render world with OpenGL ES 3.0 on the current context: a shadow map for the sun,
// instanced lit meshes (per primitive, texture and blend, 32 objects per GL instance; only those
// whose bounds reach the camera's frustum, or the sun's box for the shadow map; lit per corner,
// since every face is flat, with the shadow map and the fog looked up per pixel), the sky gradient
// above the horizon, trails and sprites, instanced particles, world-space canvases (depth-tested at
// their pose), the vignette, then the canvas in as few draws as its painter's order allows. Each
// kind of surface has a program of its own without the branches it does not need: a software
// rasteriser runs every branch of a shader for every pixel. Destroy it while its context is still
// current (before the window closes): it frees its GL objects.
class GlesRenderer : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Creates the GL objects; needs a current GLES 3 context. Text comes from `text` (the
    // default system font renderer when null). Empty string on success.
    std::string Init(TextRenderer* text = nullptr);
    void Render(const RenderWorld& world) override;
    const RenderStats& stats() const override;

    // How texture names of materials, sprites and canvas images become file paths.
    void SetTextureResolver(GlTextureCache::Resolver resolver);
    // Where the picture's bottom-left corner sits in the framebuffer (letterboxed windows); the
    // picture's size is the camera's. Only that rectangle is cleared and drawn.
    void SetViewportOrigin(int x, int y);
    // Shadow map resolution in texels (call before Init).
    void SetShadowMapSize(int texels);
    // For measurements: finish each pass before the next and record the whole process's CPU time
    // it took (RenderStats::passProcessMs). It stalls the pipeline, so frames get slower.
    void SetPassTiming(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
