// PopupWindowBase: the life of every popup. A popup is made from its template when it is
// asked for, shows on its first frame (so whatever its creator set on it right after
// creating it is in place), plays its show animation, and when asked to hide plays its hide
// animation, at whose end it destroys itself. Popups are never reused. Each popup class
// overrides the show and hide animations (PopupAnimations.h has their numbers and the
// protected helpers below play them) and wires its buttons in OnShow, after the base, with
// ListenWhileShown: a second OnShow drops what the first one wired, so no handler doubles.
//
// A hide asked before the popup's first frame means the popup never shows: on that first
// frame it goes straight to the end of its hide. Asking to hide again while hiding restarts
// the hide animation from where it is; its completion runs once.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameElement.h"
#include "game/ui/PopupAnimations.h"

namespace hexpress {

class PopupWindowBase : public GameElement {
  HX_TYPE(PopupWindowBase, GameElement)

 public:
  // The life cycle, in this order of slots.
  // Takes the popup's own rectangle and starts the show animation.
  virtual void OnShow();
  // The anchored position the popup starts from and slides back to.
  virtual hx::Vec2 GetStartPos() const { return _startPosition; }
  virtual void PlayShowAnimation() {}
  // Must end by calling OnHideAnimationComplete().
  virtual void PlayHideAnimation() {}
  virtual void OnShowAnimationComplete() {}
  // Destroys the popup's object (at the end of the frame).
  virtual void OnHideAnimationComplete();

  const std::string& GetWindowID() const { return _windowID; }
  // Plays the hide animation; close buttons call it. Before the first frame it only marks
  // the popup as never to be shown; once the popup is done it does nothing.
  void HideWindow();
  void SetButtonInterction(hx::Button* button, bool status);

  bool IsShown() const { return _shown; }
  // A hide has been asked for (it may be running or already complete).
  bool IsHiding() const { return _hiding; }
  hx::RectTransform* GetRect() const { return _rect.Get(); }

  void Start() override;

  static void Describe(auto& t) {
    t.Field("_windowID", &PopupWindowBase::_windowID);
    t.Field("closeButton", &PopupWindowBase::closeButton);
    t.Field("_startPosition", &PopupWindowBase::_startPosition);
    t.Field("_durationShowAnimation", &PopupWindowBase::_durationShowAnimation);
    t.Field("_durationHideAnimation", &PopupWindowBase::_durationHideAnimation);
  }

  hx::Ref<hx::Button> closeButton;

 protected:
  // Listens for as long as this showing lasts (the next OnShow drops it, as does the popup's
  // destruction).
  template <class E, class H>
  void ListenWhileShown(E& event, H&& handler) {
    _showListens.push_back(Listen(event, std::forward<H>(handler)));
  }
  // Cancels every running show or hide tween of the popup, without completing it.
  void KillAnimations();
  // The growing popups: at the start position, from `a.showFrom` to scale 1.
  void PlayScaleShowAnimation(const PopupScaleAnimation& a);
  // Shrinks to `a.hideTo`, then OnHideAnimationComplete().
  void PlayScaleHideAnimation(const PopupScaleAnimation& a);
  // The sliding popup: from the start position to the centre, after one tween update.
  void PlaySlideShowAnimation(const PopupSlideAnimation& a);
  // Slides from wherever it is back to the start position, then OnHideAnimationComplete().
  void PlaySlideHideAnimation(const PopupSlideAnimation& a);

  hx::Ref<hx::RectTransform> _rect;  // set when the popup shows; the target of its tweens

 private:
  std::string _windowID;
  hx::Vec2 _startPosition{0, 0};
  float _durationShowAnimation = 0.2f;  // kept for content; each popup class has its own durations
  float _durationHideAnimation = 0.2f;
  bool _shown = false;
  bool _hiding = false;
  bool _done = false;                      // the hide has completed; the object is on its way out
  std::vector<hx::ListenId> _showListens;  // what the current showing listens to
};

}  // namespace hexpress
