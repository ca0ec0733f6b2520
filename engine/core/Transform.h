// Transform: position, rotation and scale of a scene object, local to its parent, with the
// parent/child tree and child order. World values are cached and recomputed lazily after a
// change anywhere above.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hx {

class Transform;

// Something told when a transform's world pose may have changed (the physics world keeps one
// for each collider and each body it has placed in its simulation). The first change after
// the pose was last read raises the watch's mark, in a list of marks its owner keeps, so the
// owner reads only the poses that moved instead of all of them. A transform holds a chain of
// its watches.
struct PoseWatch {
  Transform* watched = nullptr;
  PoseWatch* nextWatch = nullptr;
  std::vector<uint8_t>* marks = nullptr;
  uint32_t slot = 0;
  uint8_t bit = 1;
  void Raise() const { (*marks)[slot] |= bit; }
};

class Transform : public Component {
  HX_TYPE(Transform, Component)

 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(std::string_view childName) const;  // direct children, or "a/b" paths
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();
  // Counts the re-parentings anywhere so far: what was read of where objects sit in the tree
  // (their parents and roots) still holds while this stands.
  static uint64_t HierarchyVersion() { return hierarchyVersion_; }

  // Raises the watch at every change of the world pose after the pose was read (a move,
  // turn or scale of this transform or any above it, a re-parenting). The watch is raised
  // once now, as the pose was not read for it yet. A watch must be removed before it goes;
  // a transform that goes first leaves its watches unwatched.
  void AddWatch(PoseWatch& watch);
  void RemoveWatch(PoseWatch& watch);

  ~Transform() override;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const;
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees);
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void SetForward(Vec3 f);

  // Turns so forward points at `target`, with up as close to worldUp as possible.
  void LookAt(Vec3 target, Vec3 worldUp = math::kUp);
  void LookAt(const Transform& target, Vec3 worldUp = math::kUp) { LookAt(target.position(), worldUp); }
  // Rotates by Euler angles about the object's own axes.
  void Rotate(Vec3 eulerDegrees);
  void Rotate(Vec3 axis, float degrees, bool worldSpace = false);
  void Translate(Vec3 delta, bool worldSpace = false);

  // Asks the memory for the lines a write of the local pose touches, and with `world` those
  // a read of the world pose touches too: for a crowd's look-ahead (Component::AheadStep),
  // which asks a few members before it gets to them. Reads nothing.
  void Prefetch(bool world) const {
    __builtin_prefetch(&dirty_, 1);
    __builtin_prefetch(&watches_, 1);
    if (!world) return;
    __builtin_prefetch(&world_, 1);
    __builtin_prefetch(&worldScale_, 1);
  }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  Vec3 InverseTransformDirection(Vec3 d) const;

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void Recompute() const;
  void DetachFromParent();

  // The flag beside the local values: a write of a local value reads it, so the two share
  // a cache line (a crowd's animation writes thousands of them a frame).
  mutable bool dirty_ = true;
  // How many children are clean: a mark that finds none stops here without reading the
  // children at all (a crowd's skins have many nodes nothing reads the world pose of).
  mutable uint32_t cleanChildren_ = 0;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  PoseWatch* watches_ = nullptr;  // read by the same mark as the fields above
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  // The product of the local scales up to the root, kept beside the world pose: the physics
  // step reads every collider's each step, and a walk up the tree for it was a cache miss
  // per ancestor.
  mutable Vec3 worldScale_{1, 1, 1};

  inline static uint64_t hierarchyVersion_ = 0;
};

}  // namespace hx
