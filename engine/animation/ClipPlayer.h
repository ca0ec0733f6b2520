// ClipPlayer: plays one clip on its object, for props that only ever do one thing (a
// flag that flutters, a windmill that turns). It starts on its own unless told not to;
// the normalised time can be set at any moment (0 the clip's start, 1 its end), so copies
// of one prop need not move in step.
#pragma once

#include "engine/animation/AnimationRig.h"
#include "engine/core/Component.h"

namespace hx {

class AnimationClip;

class ClipPlayer : public Component {
  HX_TYPE(ClipPlayer, Component)

 public:
  const AnimationClip* clip = nullptr;  // the default clip
  bool playAutomatically = true;
  float speed = 1;

  static void Describe(auto& d) {
    d.Field("clip", &ClipPlayer::clip);
    d.Field("playAutomatically", &ClipPlayer::playAutomatically);
    d.Field("speed", &ClipPlayer::speed);
  }

  // Plays the default clip from its start.
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  void SetNormalizedTime(float t);
  float normalizedTime() const;

  // Moves the clip on by `dt` seconds and poses the nodes (what Update does while playing).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  void Bind();
  float Length() const;

  const AnimationClip* bound_ = nullptr;
  AnimationRig rig_;
  int binding_ = -1;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace hx
