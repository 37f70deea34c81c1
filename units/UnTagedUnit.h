#pragma once
#include "units/Unit.h"

namespace ironlane {

// A unit whose side is the tag set on its template.
class UnTagedUnit : public Unit {
public:
    std::string GetSelfTag() override;

protected:
    UnTagedUnit() = default;
};

}  // namespace ironlane
