#pragma once
#include "engine/render/Matrix4.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// The sun's view for the shadow map: an orthographic box, in the light's frame, around the part
// of the camera's view that can receive shadows — the frustum up to the shadow distance, cut to
// the band of heights where the ground and what stands on it are (so the sky and the far air do
// not take texels). Its size moves in steps and its position in whole texels, so shadow edges
// stay put while the camera glides. Casters up to kCasterReach towards the sun still shade it.
class ShadowFit {
public:
    static constexpr float kCasterReach = 40.0f;
    static constexpr float kSizeStep = 2.0f;

    ShadowFit(const RenderCamera& cam, const DirectionalLight& light, int mapSize);

    const Matrix4& viewProjection() const { return viewProjection_; }
    // The box's sides across the light in world units, and the larger side of one texel.
    float sizeX() const { return sizeX_; }
    float sizeY() const { return sizeY_; }
    float texelSize() const { return texel_; }
    // The depth range of the box in world units (for biases given in world units).
    float depth() const { return depth_; }

private:
    Matrix4 viewProjection_;
    float sizeX_ = 0.0f, sizeY_ = 0.0f, texel_ = 0.0f, depth_ = 1.0f;
};

}  // namespace engine
