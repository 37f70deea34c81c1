#include "units/Unit.h"

namespace ironlane {

void Unit::Reflect(engine::FieldVisitor& v) {
    v.Field("now_hp", now_hp);
    v.Field("max_hp", max_hp);
    v.Field("dmg_base", dmg_base);
    v.Field("unitName", unitName);
    v.Field("randcof", randcof);
}

}  // namespace ironlane
