// How equipment (a weapon, a vehicle) is hung on a unit's node: made a child of the node
// with its world pose kept for the moment, then put exactly on the node.
#pragma once

#include "engine/core/Transform.h"

namespace hexpress {

inline void ParentToNode(hx::Transform& equipment, hx::Transform* node) { equipment.SetParent(node, true); }

// Zero local position and rotation (from Euler angles (0, 0, 0)), unit scale.
inline void ResetOntoNode(hx::Transform& equipment) {
  equipment.SetLocalPosition(hx::Vec3(0));
  equipment.SetLocalScale(hx::Vec3(1));
  equipment.SetLocalRotation(hx::math::FromEuler(hx::Vec3(0)));
}

}  // namespace hexpress
