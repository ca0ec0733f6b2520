// BoxCollider: an oriented box, `size` wide along the object's axes around `center`, both
// in the object's own space so that the object's scale stretches the box.
#pragma once

#include "engine/physics/Collider.h"

namespace hx {

class BoxCollider : public Collider {
  HX_TYPE(BoxCollider, Collider)

 public:
  Vec3 center() const { return center_; }
  Vec3 size() const { return size_; }
  void SetCenter(Vec3 v) { Change(center_, v); }
  void SetSize(Vec3 v) { Change(size_, v); }

  static void Describe(auto& t) {
    Collider::Describe(t);
    t.Field("center", &BoxCollider::center_);
    t.Field("size", &BoxCollider::size_);
  }

  Vec3 shapeCenter() const override { return center_; }
  Vec3 shapeSize() const override { return size_; }

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

}  // namespace hx
