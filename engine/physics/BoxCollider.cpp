/*
 * Keeps the size of a box collider and copies it, with the centre, into the shape description.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::Reflect(FieldVisitor& v) {
    ReflectCenter(v);
    v.Field("size", size_);
    ReflectTrigger(v);
    // The visitor may have written the fields.
    ShapeChanged();
}

void BoxCollider::DescribeShape(ColliderDesc& d) const {
    d.kind = ShapeKind::Box;
    d.center = center();
    d.size = size_;
}

}  // namespace engine
