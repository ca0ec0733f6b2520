// BoxCollider: an oriented box, `size` wide along the object's axes around `center`, both
// in the object's own space so that the object's scale stretches the box.
#pragma once

#include "engine/physics/Collider.h"

namespace hx {

class BoxCollider : public Collider {
  HX_TYPE(BoxCollider, Collider)

 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  static void Describe(auto& t) {
    Collider::Describe(t);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
  }

  Vec3 shapeCenter() const override { return center; }
  Vec3 shapeSize() const override { return size; }
};

}  // namespace hx
