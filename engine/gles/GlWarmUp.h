#pragma once
#include <string>

namespace engine {

class GlesRenderer;

// Gets the GL side ready before the first frames, on whichever thread has the context current:
// builds the renderer's programs (letting the driver compile on threads of its own where it
// offers that), then draws small scenes into one corner of the back buffer, so that a driver that
// compiles its shader variants on first use (Mesa's llvmpipe takes 5 to 30 ms for each) has them
// ready. Nothing of it is seen: every frame clears
// the whole drawable first. In two stages: what the title screen needs before the first frame,
// and what play needs once the title is up, where a long frame goes unnoticed.
class GlWarmUp {
public:
    struct Result {
        std::string error;  // the renderer's set-up error; empty on success
        double buildMs = 0.0;
        double warmMs = 0.0;
        bool parallelCompile = false;  // the driver compiles programs on its own threads
    };

    // Builds the renderer (its Init) and, when that succeeds, warms it for the title screen.
    static Result Run(GlesRenderer& renderer);
    // The title screen's variants: the lit shapes with their shadows, the sky, the canvas.
    static void WarmTitle(GlesRenderer& renderer);
    // The rest: unlit shapes, trails, particles, sprites, the vignette, world-space canvases.
    static void WarmPlay(GlesRenderer& renderer);

private:
    static bool EnableParallelCompile();
};

}  // namespace engine
