#include "engine/scene/Component.h"

#include <unordered_map>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Every component class met so far and its number, in the order they were met.
std::unordered_map<const std::type_info*, uint32_t>& KindIndices() {
    static std::unordered_map<const std::type_info*, uint32_t> indices;
    return indices;
}
}  // namespace

uint32_t detail::ComponentKindCount() {
    return static_cast<uint32_t>(KindIndices().size());
}

uint32_t Component::LearnKindIndex() const {
    // Keyed by the type_info's address: should one class have two of them (code loaded twice), it
    // simply gets two numbers, each learnt on its own.
    auto& indices = KindIndices();
    const std::type_info* type = &typeid(*this);
    auto it = indices.find(type);  // looked up first: emplace would make a node just to find a twin
    if (it == indices.end()) it = indices.emplace(type, static_cast<uint32_t>(indices.size())).first;
    kindIndex_ = it->second;
    return kindIndex_;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

}  // namespace engine
