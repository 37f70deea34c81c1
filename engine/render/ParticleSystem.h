#pragma once
#include <string>

#include "engine/render/RenderHandle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderSync;

// A particle effect at its object: a look of the game's data (a resource path, "Particle/Sparks",
// see ParticlePresets), scaled. It plays when switched on (unless told not to), follows its object
// while it emits, is stepped on game time (frozen while paused) and, once every particle has
// died, destroys its object if asked to (the effect templates remove themselves that way).
// Data: "preset", "sizeScale", "countScale", "playOnEnable", "destroyWhenDone", "loop".
class ParticleSystem : public Behaviour {
    ENGINE_COMPONENT(ParticleSystem)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

    void Play();
    // Stops emitting; the particles alive play out.
    void Stop();
    bool isPlaying() const;

    std::string preset;  // the look's resource path
    float sizeScale = 1.0f;
    float countScale = 1.0f;
    bool playOnEnable = true;
    bool destroyWhenDone = true;
    bool loop = false;

private:
    ParticleHandle handle_;
    RenderSync* sync_ = nullptr;
    bool played_ = false;
    bool destroyQueued_ = false;
    uint32_t plays_ = 0;
};

}  // namespace engine
