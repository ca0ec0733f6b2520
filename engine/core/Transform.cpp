// Transform maths. The world matrix is parent world * TRS(local); world rotation is kept
// as a quaternion beside it so that rotation() stays exact under non-uniform scale.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace hx {

// A clean transform never has a dirty parent (reading a child recomputes the parent first),
// so a dirty one already has a dirty subtree and the walk can stop there; so can one whose
// children are all dirty already.
void Transform::MarkDirty() {
  if (dirty_) return;
  dirty_ = true;
  // Only the change from clean to dirty gets this far, so a transform moved ten times between two
  // reads raises its watches once.
  for (const PoseWatch* w = watches_; w; w = w->nextWatch) w->Raise();
  // Balances the increment at the end of Recompute. When the parent's own mark runs the loop
  // below, each clean child takes itself off here and the parent's count ends at zero.
  if (parent_) --parent_->cleanChildren_;
  if (cleanChildren_ == 0) return;
  for (Transform* c : children_) c->MarkDirty();
}

Transform::~Transform() {
  for (PoseWatch* w = watches_; w; w = w->nextWatch) w->watched = nullptr;
}

// The watch's marks and slot must be set beforehand, because Raise writes through them right away.
void Transform::AddWatch(PoseWatch& watch) {
  watch.watched = this;
  watch.nextWatch = watches_;
  watches_ = &watch;
  watch.Raise();
}

void Transform::RemoveWatch(PoseWatch& watch) {
  // Walks the links rather than the watches, so unhooking the head needs no separate case.
  for (PoseWatch** at = &watches_; *at; at = &(*at)->nextWatch)
    if (*at == &watch) {
      *at = watch.nextWatch;
      break;
    }
  watch.watched = nullptr;
  watch.nextWatch = nullptr;
}

void Transform::Recompute() const {
  Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    world_ = math::AffineProduct(parent_->localToWorldMatrix(), local);
    worldRotation_ = parent_->rotation() * localRotation_;
    // Per axis and without regard to rotation: a local scale of (1, 2, 1) under a parent at (2, 2,
    // 2) gives (2, 4, 2).
    worldScale_ = localScale_ * parent_->worldScale_;  // the parent is clean now
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
  // Callers check dirty_ first; running this on a clean transform would count it twice in its
  // parent.
  if (parent_) ++parent_->cleanChildren_;
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) Recompute();
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }

Vec3 Transform::lossyScale() const {
  if (dirty_) Recompute();
  return worldScale_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::FromEuler(degrees)); }

void Transform::SetPosition(Vec3 p) {
  // The w of 1 makes the inverse undo the parent's translation as well as its rotation and scale.
  localPosition_ = parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)) : p;
  MarkDirty();
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  // World is parent * local, so local is inverse(parent) * world: under a parent turned 90 degrees
  // about up, a requested 120 about up is stored as 30.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  MarkDirty();
}

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(math::FromEuler(degrees)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::forward() const { return math::Rotate(rotation(), math::kForward); }
Vec3 Transform::right() const { return math::Rotate(rotation(), math::kRight); }
Vec3 Transform::up() const { return math::Rotate(rotation(), math::kUp); }
void Transform::SetForward(Vec3 f) { SetRotation(math::LookRotation(f, math::kUp)); }

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // Compares the squared length, so a target closer than about 1e-6 units gives no usable
  // direction and the rotation stays as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * math::FromEuler(eulerDegrees)); }

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
  Quat r = math::AngleAxis(degrees, axis);
  // Multiplying on the left turns about the world's axes, on the right about the object's own.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // TransformDirection only rotates, so an object's scale does not stretch the distance moved.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::TransformDirection(Vec3 d) const { return math::Rotate(rotation(), d); }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return math::Rotate(glm::inverse(rotation()), d); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // A dirty child is not in the count. This has to happen before parent_ is cleared.
  if (!dirty_) --parent_->cleanChildren_;
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
  // Read while the old parent is still linked. The read also leaves this transform clean, so
  // MarkDirty below cannot return early and does reach the watches and clean children.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = parent;
  ++hierarchyVersion_;
  if (parent) {
    parent->children_.push_back(this);
    // MarkDirty will take one off the new parent's count; without this the unsigned count would
    // wrap below zero.
    if (!dirty_) ++parent->cleanChildren_;  // until the mark below
  }
  if (worldPositionStays) {
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 is stored as 3. An axis where the parent's
    // scale is zero keeps the world value instead of dividing by zero.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    MarkDirty();
    SetRotation(wr);
    SetPosition(wp);
  } else {
    MarkDirty();
  }
  gameObject().OnParentChanged();
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject().RootIndex();
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index refers to the list without this transform: in A, B, C, moving A to 1 gives B, A, C.
  // Larger values mean the end, which SetAsLastSibling relies on.
  index = std::min(index, s.size());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with a matching name is taken for good: if two are called "a", "a/b"
    // searches only the earlier one.
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and counts as not found.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace hx
