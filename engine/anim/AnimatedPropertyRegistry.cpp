/*
 * Maps a component kind and property name to a getter and setter, so that clip curves can drive
 * float values without knowing the component's type. The constructor fills in Transform's axes;
 * further properties arrive through Register, which wraps typed functions and ends in Add. Bind
 * hands out pointers into properties_, so entries are replaced in place or appended, never
 * removed.
 */
#include "engine/anim/AnimatedPropertyRegistry.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

using VectorGet = Vector3 (Transform::*)() const;
using VectorSet = void (Transform::*)(Vector3);

void AddAxes(AnimatedPropertyRegistry& r, const char* base, VectorGet get, VectorSet set) {
    const char* names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis becomes its own property, "localPosition.x" for example. The setter reads the
        // whole vector, changes one part and writes it back, so the other two axes keep their
        // current values.
        r.Register<Transform>(
            std::string(base) + "." + names[axis],
            [get, axis](Transform& t) {
                Vector3 v = (t.*get)();
                return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
            },
            [get, set, axis](Transform& t, float value) {
                Vector3 v = (t.*get)();
                (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
                (t.*set)(v);
            });
    }
}

}  // namespace

// Built on first use, so other modules can register properties during start-up in whatever order
// they run.
AnimatedPropertyRegistry& AnimatedPropertyRegistry::global() {
    static AnimatedPropertyRegistry registry;
    return registry;
}

AnimatedPropertyRegistry::AnimatedPropertyRegistry() {
    AddAxes(*this, "localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    AddAxes(*this, "localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    AddAxes(*this, "localScale", &Transform::localScale, &Transform::SetLocalScale);
}

void AnimatedPropertyRegistry::Add(std::string kind, std::string name,
                                   std::function<bool(const Component&)> matches, Getter get, Setter set) {
    for (Property& p : properties_) {
        if (p.kind == kind && p.name == name) {
            // Overwriting the entry keeps its address, so existing bindings go on working and use
            // the new functions.
            p.matches = std::move(matches);
            p.get = std::move(get);
            p.set = std::move(set);
            return;
        }
    }
    properties_.push_back(
        {std::move(kind), std::move(name), std::move(matches), std::move(get), std::move(set)});
}

bool AnimatedPropertyRegistry::Bind(GameObject* go, std::string_view kind, std::string_view property,
                                    Component*& component, const Property*& found) const {
    if (!go) return false;
    // Components form the outer loop, so their order on the object decides, not the order of
    // registration. The outputs are left untouched when nothing matches.
    for (const auto& c : go->components()) {
        for (const Property& p : properties_) {
            if (p.name != property || (!kind.empty() && p.kind != kind) || !p.matches(*c)) continue;
            component = c.get();
            found = &p;
            return true;
        }
    }
    return false;
}

}  // namespace engine
