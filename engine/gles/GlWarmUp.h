#pragma once
#include <string>

namespace engine {

class GlesRenderer;

// Gets the GL side ready before the first frame, on whichever thread has the context current:
// builds the renderer's programs (letting the driver compile on threads of its own where it
// offers that), then draws a small scene that uses every program and blend mode into one corner
// of the back buffer and builds the mipmaps of a few tiny textures. A driver that compiles its
// shader variants on first use (Mesa's llvmpipe takes 5 to 100 ms for each) so has them before
// the first real frame. Nothing of it is seen: every frame clears the whole drawable first.
class GlWarmUp {
public:
    struct Result {
        std::string error;  // the renderer's set-up error; empty on success
        double buildMs = 0.0;
        double warmMs = 0.0;
        bool parallelCompile = false;  // the driver compiles programs on its own threads
    };

    // Builds the renderer (its Init) and, when that succeeds, warms it.
    static Result Run(GlesRenderer& renderer);
    // The hidden draws alone, for a renderer already built.
    static void Warm(GlesRenderer& renderer);

private:
    static bool EnableParallelCompile();
    static void WarmMipmaps();
};

}  // namespace engine
