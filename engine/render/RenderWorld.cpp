/*
 * Updates mesh poses by handle and advances the particle effects, dropping the finished ones that
 * ask for it.
 */
#include "engine/render/RenderWorld.h"

namespace engine {

bool RenderWorld::SetMeshTransform(MeshHandle h, const Matrix4& world) {
    MeshInstance* m = meshes_.Get(h);
    if (!m) return false;
    m->world = world;
    return true;
}

void RenderWorld::StepParticles(float dt) {
    std::vector<ParticleHandle>& finished = finishedParticles_;
    finished.clear();
    particles_.ForEach([&](ParticleHandle h, ParticleSystemSim& p) {
        p.Step(dt);
        if (!p.alive() && p.desc().removeWhenDone) finished.push_back(h);
    });
    // Removal waits until ForEach is done, so the list does not change while it is walked.
    for (ParticleHandle h : finished) particles_.Remove(h);
    finished.clear();
}

}  // namespace engine
