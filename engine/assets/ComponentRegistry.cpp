/*
 * Maps kind names to factories that add a component to an object, and holds the rectangle factory
 * with the kinds that call for it. Registration has to come before loading, since a lookup sees
 * only what is registered by then.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string kind, Factory factory) {
    factories_[std::move(kind)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view kind) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    return factories_.find(kind) != factories_.end();
}

Component* ComponentRegistry::Create(std::string_view kind, GameObject& go) const {
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : it->second(go);
}

std::vector<std::string> ComponentRegistry::kinds() const {
    std::vector<std::string> out;
    for (const auto& [k, f] : factories_) out.push_back(k);
    return out;
}

void ComponentRegistry::SetRectTransformFactory(TransformFactory factory,
                                                std::vector<std::string> rootKinds) {
    // Factory and root kinds are replaced together, so a second call drops the earlier list as
    // well.
    rectFactory_ = std::move(factory);
    rectRootKinds_ = std::move(rootKinds);
}

bool ComponentRegistry::IsRectRootKind(std::string_view kind) const {
    return std::find(rectRootKinds_.begin(), rectRootKinds_.end(), kind) != rectRootKinds_.end();
}

}  // namespace engine
