// AnimationRig: the nodes one animated object's clips move, with the pose each had when it
// was bound. Clips are bound once (their track paths looked up below the object), so a
// frame only samples keys into preallocated poses, blends two of them and writes the
// properties some bound clip animates; nothing else of a node is touched, so a script may
// still scale or move the object itself. A track whose node is not found is reported once
// and skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace hx {

class AnimationClip;

class AnimationRig {
 public:
  // Forgets every node and clip; `root` is what track paths start from.
  void Reset(Transform* root);
  // The clip's index for Evaluate; -1 for no clip. Binding the same clip twice gives one index.
  int Bind(const AnimationClip* clip);
  // Poses the nodes: clip `to` at `toTime` seconds, blended from clip `from` at `fromTime`
  // by `weight` (1: only `to`; `from` -1: blend from the rest pose). Nodes no clip of the
  // two animates go back to their rest pose.
  void Evaluate(int to, float toTime, int from, float fromTime, float weight);

  size_t nodeCount() const { return nodes_.size(); }

 private:
  struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
  struct Node {
    Ref<Transform> transform;
    Pose rest;
    uint8_t animated = 0;  // which properties some bound clip writes
  };
  struct Binding {
    const AnimationClip* clip = nullptr;
    std::vector<int> nodeOfTrack;  // -1: the track's node is missing
  };
  int NodeFor(Transform* t);
  void Sample(int binding, float time, std::vector<Pose>& out) const;

  Ref<Transform> root_;
  std::vector<Node> nodes_;
  std::vector<Binding> bindings_;
  std::vector<Pose> to_, from_;
};

}  // namespace hx
