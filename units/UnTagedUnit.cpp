/*
 * Returns the object's current tag, so Unit::Start writes the same value back.
 */
#include "units/UnTagedUnit.h"

#include "engine/scene/GameObject.h"

namespace ironlane {

std::string UnTagedUnit::GetSelfTag() {
    return gameObject()->tag();
}

}  // namespace ironlane
