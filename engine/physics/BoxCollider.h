#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box: centre and full size in the object's local space.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);
    ShapeKind shapeKind() const override { return ShapeKind::Box; }
    void Reflect(FieldVisitor& v) override;

protected:
    void DescribeShape(ColliderDesc& d) const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
