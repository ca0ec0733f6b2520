// Playing a prop's one clip.
#include "engine/animation/ClipPlayer.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"

namespace hx {

// Keeps a playback time in seconds and poses the rig from it; playing, seeking and advancing each
// rebind first when the public clip has been swapped.
void ClipPlayer::Awake() {
  Bind();
  if (playAutomatically) Play();
}

void ClipPlayer::Bind() {
  bound_ = clip;
  rig_.Reset(&transform());
  binding_ = rig_.Bind(clip);
}

// Stays above zero because normalizedTime divides by it: no clip counts as 1 second.
float ClipPlayer::Length() const { return clip && clip->length > 0 ? clip->length : 1; }

void ClipPlayer::Play() {
  if (bound_ != clip) Bind();
  time_ = 0;
  playing_ = clip != nullptr;
}

void ClipPlayer::SetNormalizedTime(float t) {
  if (bound_ != clip) Bind();
  time_ = t * Length();
  rig_.Evaluate(binding_, time_, -1, 0, 1);
}

float ClipPlayer::normalizedTime() const { return time_ / Length(); }

void ClipPlayer::Advance(float dt) {
  if (bound_ != clip) Bind();
  if (!playing_) return;
  time_ += dt * speed;
  rig_.Evaluate(binding_, time_, -1, 0, 1);
  // Checked after the pose, so a non-looping clip is still evaluated at its end.
  if (clip && !clip->loop && time_ >= clip->length) playing_ = false;
}

void ClipPlayer::Update() { Advance(Time::DeltaTime()); }

}  // namespace hx
