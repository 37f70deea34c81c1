#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace ironlane {

// The trail of a shot, reached by kind name: the engine has no trail component yet. Find() takes
// the first component of kind "TrailRenderer" at or below the object; switching it on and off
// enables and disables it (it is expected to be a behaviour), and its material is the string field
// "material" it lists in Reflect. With no such component every call does nothing. When the
// engine's TrailRenderer arrives this is the one class to point at it.
class TrailHook {
public:
    static constexpr const char* kKindName = "TrailRenderer";

    static TrailHook Find(engine::GameObject* go);

    bool present() const { return static_cast<bool>(trail_); }
    void SetOn(bool on) const;
    void SetMaterial(const std::string& material) const;
    // The material the trail carries now; empty without a trail.
    std::string material() const;

private:
    engine::Handle<engine::Component> trail_;
};

}  // namespace ironlane
