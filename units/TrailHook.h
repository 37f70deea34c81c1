#pragma once
#include <string>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace ironlane {

// The trail of a shot: the first TrailRenderer at or below the object. Switching it off clears its
// ribbon, so a pooled shot switches it on only once it stands at its new start. With no trail in
// the template every call does nothing.
class TrailHook {
public:
    static TrailHook Find(engine::GameObject* go);

    bool present() const { return static_cast<bool>(trail_); }
    void SetOn(bool on) const;
    void SetMaterial(const std::string& material) const;
    // The material the trail carries now; empty without a trail.
    std::string material() const;

private:
    engine::Handle<engine::TrailRenderer> trail_;
};

}  // namespace ironlane
