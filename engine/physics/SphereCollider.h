#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere: centre in the object's local space and a radius scaled by the largest axis of the scale.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
    void Reflect(FieldVisitor& v) override;

protected:
    void DescribeShape(ColliderDesc& d) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
