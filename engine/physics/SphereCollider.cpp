/*
 * Hands the local centre and radius to the physics description, and reports a shape change
 * whenever SetRadius or Reflect has run.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::Reflect(FieldVisitor& v) {
    ReflectCenter(v);
    v.Field("radius", radius_);
    ReflectTrigger(v);
    ShapeChanged();
}

void SphereCollider::DescribeShape(ColliderDesc& d) const {
    d.kind = ShapeKind::Sphere;
    d.center = center();
    d.radius = radius_;
}

}  // namespace engine
