#pragma once
#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

// The headless renderer: draws nothing, only counts frames, so the game loop runs the same
// way in tests, replays and benchmarks.
class NullRenderer : public Renderer {
public:
    void Render(const RenderWorld&) override { ++frames_; }
    const RenderStats& stats() const override { return stats_; }
    uint64_t frames() const { return frames_; }

private:
    RenderStats stats_;
    uint64_t frames_ = 0;
};

}  // namespace engine
