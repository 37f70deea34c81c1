#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// The float properties clips can animate, by component kind and property name. Transform's are built
// in: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z. Other modules register theirs at
// start-up, e.g. the UI's image colour:
//   AnimatedPropertyRegistry::global().Register<Image>("color.a",
//       [](Image& i) { return i.color().a; }, [](Image& i, float a) { auto c = i.color(); c.a = a;
//       i.SetColor(c); });
class AnimatedPropertyRegistry {
public:
    using Getter = std::function<float(Component&)>;
    using Setter = std::function<void(Component&, float)>;

    struct Property {
        std::string kind;  // the kind's name, as curves may give it
        std::string name;
        std::function<bool(const Component&)> matches;  // T and its subclasses
        Getter get;
        Setter set;
    };

    // The registry every Animation binds through (with Transform's properties).
    static AnimatedPropertyRegistry& global();

    AnimatedPropertyRegistry();

    // Registers (or replaces) a property of components of kind T (or a subclass).
    template <class T>
    void Register(const std::string& name, std::function<float(T&)> get, std::function<void(T&, float)> set) {
        Add(
            T::kKindName, name, [](const Component& c) { return ComponentCast<const T>(&c) != nullptr; },
            [get = std::move(get)](Component& c) { return get(static_cast<T&>(c)); },
            [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); });
    }

    // Finds the property on the object: the first component (in component order) that has it; `kind`
    // narrows the search to that kind ("" = any). False if none has it.
    bool Bind(GameObject* go, std::string_view kind, std::string_view property, Component*& component,
              const Property*& found) const;

private:
    void Add(std::string kind, std::string name, std::function<bool(const Component&)> matches, Getter get,
             Setter set);

    std::deque<Property> properties_;  // stable addresses: bindings keep pointers
};

}  // namespace engine
