// AnimationClip: a keyframed clip as a record of scene data. Each track names a node below
// the animated object (a path like "Body/Board"; empty for the object itself) and carries
// keys of its local position, rotation (Euler degrees) and scale; a property without keys
// is left to whatever else moves it. Values between keys are linear (rotations spherical);
// before the first key a track holds the first value, after the last it holds the last.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Record.h"
#include "engine/math/Math.h"

namespace hx {

struct AnimationKey {
  HX_MODEL(AnimationKey)
  float t = 0;      // seconds from the clip's start
  Vec3 v{0, 0, 0};  // the value at t

  static void Describe(auto& d) {
    d.Field("t", &AnimationKey::t);
    d.Field("v", &AnimationKey::v);
  }
};

struct AnimationTrack {
  HX_MODEL(AnimationTrack)
  std::string node;  // path below the animated object; "" is the object itself
  std::vector<AnimationKey> position;
  std::vector<AnimationKey> rotation;
  std::vector<AnimationKey> scale;

  static void Describe(auto& d) {
    d.Field("node", &AnimationTrack::node);
    d.Field("position", &AnimationTrack::position);
    d.Field("rotation", &AnimationTrack::rotation);
    d.Field("scale", &AnimationTrack::scale);
  }
};

class AnimationClip : public Record {
  HX_TYPE(AnimationClip, Record)

 public:
  float length = 1;  // seconds; what a normalised time of 1 means
  bool loop = true;  // wraps at the end instead of holding the last pose
  std::vector<AnimationTrack> tracks;

  static void Describe(auto& d) {
    d.Field("length", &AnimationClip::length);
    d.Field("loop", &AnimationClip::loop);
    d.Field("tracks", &AnimationClip::tracks);
  }

  // Seconds into the clip for a playing time: wrapped when looping, else held at the end.
  float LocalTime(float seconds) const;
  // A key list's value at `t` (keys in time order); `fallback` when the list is empty.
  static Vec3 SampleKeys(const std::vector<AnimationKey>& keys, float t, Vec3 fallback);
  // The same for rotation keys, interpolated as rotations.
  static Quat SampleRotation(const std::vector<AnimationKey>& keys, float t, Quat fallback);
};

}  // namespace hx
