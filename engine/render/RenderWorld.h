#pragma once
#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/ParticleSystemSim.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/SlotList.h"
#include "engine/render/Trail.h"
#include "engine/render/WorldSprite.h"

namespace engine {

// A world-space canvas: what it draws, in its own plane, and the matrix that places that plane
// in the world (x, y of the list → world; the list's z is 0).
struct WorldCanvasDraw {
    Matrix4 model;
    CanvasDrawList list;
};

// Everything the renderer draws, independent of the scene: scene components add entries and
// keep their handles, update them when their objects move and remove them when they go.
// A handle of a removed entry resolves to nullptr. The renderer only reads the world.
class RenderWorld {
public:
    MeshHandle AddMesh(const MeshInstance& m) { return meshes_.Add(m); }
    MeshInstance* mesh(MeshHandle h) { return meshes_.Get(h); }
    // Cheap per-frame pose update; false for a stale handle.
    bool SetMeshTransform(MeshHandle h, const Matrix4& world);
    bool RemoveMesh(MeshHandle h) { return meshes_.Remove(h); }

    TrailHandle AddTrail(const Trail& t) { return trails_.Add(t); }
    Trail* trail(TrailHandle h) { return trails_.Get(h); }
    bool RemoveTrail(TrailHandle h) { return trails_.Remove(h); }

    ParticleHandle AddParticles(const ParticleEmitterDesc& d, Vector3 position, Quaternion rotation,
                                uint32_t seed = 1) {
        return particles_.Add(ParticleSystemSim(d, position, rotation, seed));
    }
    ParticleSystemSim* particles(ParticleHandle h) { return particles_.Get(h); }
    bool RemoveParticles(ParticleHandle h) { return particles_.Remove(h); }
    // Advances every effect; effects that have finished and ask for it are removed.
    void StepParticles(float dt);

    SpriteHandle AddSprite(const WorldSprite& s) { return sprites_.Add(s); }
    WorldSprite* sprite(SpriteHandle h) { return sprites_.Get(h); }
    bool RemoveSprite(SpriteHandle h) { return sprites_.Remove(h); }

    RenderCamera& camera() { return camera_; }
    const RenderCamera& camera() const { return camera_; }
    RenderEnvironment& environment() { return environment_; }
    const RenderEnvironment& environment() const { return environment_; }
    CanvasDrawList& canvas() { return canvas_; }
    const CanvasDrawList& canvas() const { return canvas_; }
    // Drawn with the 3D view, depth-tested, in the order given.
    std::vector<WorldCanvasDraw>& worldCanvases() { return worldCanvases_; }
    const std::vector<WorldCanvasDraw>& worldCanvases() const { return worldCanvases_; }

    // The clock trails fade by (seconds; the caller's choice of clock, usually game time).
    float time() const { return time_; }
    void SetTime(float t) { time_ = t; }

    const SlotList<MeshInstance, MeshHandle::Tag>& meshes() const { return meshes_; }
    const SlotList<Trail, TrailHandle::Tag>& trails() const { return trails_; }
    const SlotList<ParticleSystemSim, ParticleHandle::Tag>& particleSystems() const { return particles_; }
    const SlotList<WorldSprite, SpriteHandle::Tag>& sprites() const { return sprites_; }

private:
    SlotList<MeshInstance, MeshHandle::Tag> meshes_;
    SlotList<Trail, TrailHandle::Tag> trails_;
    SlotList<ParticleSystemSim, ParticleHandle::Tag> particles_;
    SlotList<WorldSprite, SpriteHandle::Tag> sprites_;
    RenderCamera camera_;
    RenderEnvironment environment_;
    CanvasDrawList canvas_;
    std::vector<WorldCanvasDraw> worldCanvases_;
    std::vector<ParticleHandle> finishedParticles_;  // StepParticles' working list, kept for its storage
    float time_ = 0.0f;
};

}  // namespace engine
