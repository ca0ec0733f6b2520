// PopupWindowBase: showing on the first frame, hiding, self-destruction, and the shared show
// and hide tweens.
#include "game/ui/PopupWindowBase.h"

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ui/PopupWindowController.h"

namespace hexpress {

void PopupWindowBase::Start() {
  // Hidden before it ever showed: it goes without having been seen.
  if (_hiding) {
    OnHideAnimationComplete();
    return;
  }
  OnShow();
}

void PopupWindowBase::OnShow() {
  for (hx::ListenId id : _showListens) StopListening(id);
  _showListens.clear();
  _shown = true;
  _rect = GetComponent<hx::RectTransform>();
  if (!_rect) hx::LogError("PopupWindowBase. " + name() + " has no RectTransform; it shows without animation.");
  PlayShowAnimation();
}

void PopupWindowBase::HideWindow() {
  if (_done) return;
  _hiding = true;
  if (!_shown) return;  // the first frame finishes it
  PlayHideAnimation();
}

void PopupWindowBase::OnHideAnimationComplete() {
  _done = true;
  _hiding = true;
  hx::Destroy(&gameObject());
  // The blocker goes with the last popup now, before the next frame's presses, not a frame later.
  if (auto* controller = GetComponentInParent<PopupWindowController>()) controller->FollowOpenWindows();
}

void PopupWindowBase::SetButtonInterction(hx::Button* button, bool status) {
  if (button) button->interactable = status;
}

void PopupWindowBase::KillAnimations() {
  if (!_rect) return;
  hx::Tweens::Get().Kill(*_rect);
  hx::Tweens::Get().Kill(_rect->transform());
}

void PopupWindowBase::PlayScaleShowAnimation(const PopupScaleAnimation& a) {
  if (!_rect) return;
  KillAnimations();
  _rect->SetAnchoredPosition(GetStartPos());
  _rect->transform().SetLocalScale(hx::Vec3(a.showFrom));
  hx::Tweens::Get().ScaleTo(_rect->transform(), hx::Vec3(1), a.showSeconds).SetEase(a.showEase);
}

void PopupWindowBase::PlayScaleHideAnimation(const PopupScaleAnimation& a) {
  if (!_rect) {
    OnHideAnimationComplete();
    return;
  }
  KillAnimations();
  hx::Tweens::Get()
      .ScaleTo(_rect->transform(), hx::Vec3(a.hideTo), a.hideSeconds)
      .SetEase(a.hideEase)
      .OnComplete([this] { OnHideAnimationComplete(); });
}

void PopupWindowBase::PlaySlideShowAnimation(const PopupSlideAnimation& a) {
  hx::RectTransform* rect = _rect.Get();
  if (!rect) return;
  KillAnimations();
  rect->SetAnchoredPosition(GetStartPos());
  const hx::Vec2 start = GetStartPos();
  auto get3 = [rect] { return rect->anchoredPosition3D(); };
  auto set3 = [rect](hx::Vec3 p) { rect->SetAnchoredPosition3D(p); };
  auto get2 = [rect] { return rect->anchoredPosition(); };
  auto set2 = [rect](hx::Vec2 p) { rect->SetAnchoredPosition(p); };
  // A first step of no length settles the depth, then the slide starts on the next update.
  hx::Tweens::Get().To(*rect, get3, set3, hx::Vec3(start.x, start.y, 0), 0).OnComplete([rect, get2, set2, a] {
    hx::Tweens::Get().To(*rect, get2, set2, hx::Vec2(0, 0), a.showSeconds).SetEase(a.showEase);
  });
}

void PopupWindowBase::PlaySlideHideAnimation(const PopupSlideAnimation& a) {
  hx::RectTransform* rect = _rect.Get();
  if (!rect) {
    OnHideAnimationComplete();
    return;
  }
  KillAnimations();
  hx::Tweens::Get()
      .To(
          *rect, [rect] { return rect->anchoredPosition(); }, [rect](hx::Vec2 p) { rect->SetAnchoredPosition(p); },
          GetStartPos(), a.hideSeconds)
      .SetEase(a.hideEase)
      .OnComplete([this] { OnHideAnimationComplete(); });
}

}  // namespace hexpress
