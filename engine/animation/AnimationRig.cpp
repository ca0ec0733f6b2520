// Binding clips to nodes, sampling and blending poses.
#include "engine/animation/AnimationRig.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hx {

// Indices handed out by Bind before this call no longer mean anything, so the caller has to bind
// its clips again.
void AnimationRig::Reset(Transform* root) {
  root_ = root;
  nodes_.clear();
  bindings_.clear();
  to_.clear();
  from_.clear();
}

// Finds the node of a transform or adds one. The rest pose is read only when the node is added, so
// a second clip that moves the same transform shares the first one's rest pose.
int AnimationRig::NodeFor(Transform* t) {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].transform.Get() == t) return static_cast<int>(i);
  Node n;
  n.transform = t;
  n.rest = Pose{t->localPosition(), t->localRotation(), t->localScale()};
  nodes_.push_back(n);
  return static_cast<int>(nodes_.size() - 1);
}

int AnimationRig::Bind(const AnimationClip* clip) {
  if (!clip) return -1;
  // Clips are matched by pointer. The binding keeps that raw pointer and Sample reads the clip
  // through it, so the clip must outlive the binding.
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].clip == clip) return static_cast<int>(i);
  Transform* root = root_.Get();
  Binding b;
  b.clip = clip;
  for (const AnimationTrack& track : clip->tracks) {
    Transform* t = !root ? nullptr : track.node.empty() ? root : root->Find(track.node);
    if (!t) {
      std::string line = "Animation: ";
      line += clip->path();
      line += ": no node \"";
      line += track.node;
      line += "\" below ";
      line += root ? root->gameObject().name() : std::string("nothing");
      LogError(line);
      // The placeholder keeps nodeOfTrack in step with the clip's tracks, which Sample walks with
      // one index.
      b.nodeOfTrack.push_back(-1);
      continue;
    }
    const int n = NodeFor(t);
    // The flags add up over all bound clips. Evaluate tests them without asking which clip set
    // them.
    if (!track.position.empty()) nodes_[n].animated |= kPosition;
    if (!track.rotation.empty()) nodes_[n].animated |= kRotation;
    if (!track.scale.empty()) nodes_[n].animated |= kScale;
    b.nodeOfTrack.push_back(n);
  }
  bindings_.push_back(std::move(b));
  // Sample writes by node index without growing its output, so both buffers must match nodes_
  // after every bind.
  to_.resize(nodes_.size());
  from_.resize(nodes_.size());
  return static_cast<int>(bindings_.size() - 1);
}

void AnimationRig::Sample(int binding, float time, std::vector<Pose>& out) const {
  // Starting from rest gives each property a value even if the clip has no keys for it: the
  // samplers below get that rest value as their fallback. A binding of -1 stops here and yields
  // the plain rest pose.
  for (size_t i = 0; i < nodes_.size(); ++i) out[i] = nodes_[i].rest;
  if (binding < 0 || binding >= static_cast<int>(bindings_.size())) return;
  const Binding& b = bindings_[binding];
  const float t = b.clip->LocalTime(time);
  for (size_t k = 0; k < b.nodeOfTrack.size(); ++k) {
    const int n = b.nodeOfTrack[k];
    if (n < 0) continue;
    const AnimationTrack& track = b.clip->tracks[k];
    Pose& p = out[n];
    p.position = AnimationClip::SampleKeys(track.position, t, p.position);
    p.rotation = AnimationClip::SampleRotation(track.rotation, t, p.rotation);
    p.scale = AnimationClip::SampleKeys(track.scale, t, p.scale);
  }
}

void AnimationRig::Evaluate(int to, float toTime, int from, float fromTime, float weight) {
  if (nodes_.empty()) return;
  Sample(to, toTime, to_);
  weight = math::Clamp01(weight);
  // At full weight the second pose is never sampled, so `from` and `fromTime` are not used.
  if (weight < 1) {
    Sample(from, fromTime, from_);
    for (size_t i = 0; i < nodes_.size(); ++i) {
      // The blend is done in place in to_. A position of 0 in `from` and 4 in `to` gives 1 at
      // weight 0.25. The weight is already clamped, so the unclamped lerp stays between the two.
      to_[i].position = math::LerpUnclamped(from_[i].position, to_[i].position, weight);
      to_[i].rotation = math::Slerp(from_[i].rotation, to_[i].rotation, weight);
      to_[i].scale = math::LerpUnclamped(from_[i].scale, to_[i].scale, weight);
    }
  }
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Transform* t = nodes_[i].transform.Get();
    if (!t) continue;
    const uint8_t a = nodes_[i].animated;
    // A property that another bound clip animates is written too, with its rest value, so nothing
    // is left over from the clip that played before.
    if (a & kPosition) t->SetLocalPosition(to_[i].position);
    if (a & kRotation) t->SetLocalRotation(to_[i].rotation);
    if (a & kScale) t->SetLocalScale(to_[i].scale);
  }
}

}  // namespace hx
