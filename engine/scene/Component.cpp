#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

bool Component::isQueuedForDestroy() const {
    return destroyQueued_ || (gameObject_ && gameObject_->isQueuedForDestroy());
}

}  // namespace engine
