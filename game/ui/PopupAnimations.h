// The show and hide animations of the game's popups, as numbers: the three that grow in
// from a smaller scale (airport, equipment shop, cheat panel) and the building-locked popup,
// which slides in from its start position. PopupWindowBase plays them; each popup class
// picks its own in its PlayShowAnimation and PlayHideAnimation.
#pragma once

#include "engine/tween/Ease.h"

namespace hexpress {

// Grows from showFrom to 1 at the start position; shrinks to hideTo, then is done.
struct PopupScaleAnimation {
  float showFrom;
  float showSeconds;
  hx::Ease showEase;
  float hideTo;
  float hideSeconds;
  hx::Ease hideEase;
};

// Slides from the start position to the centre (0, 0) and back again.
struct PopupSlideAnimation {
  float showSeconds;
  hx::Ease showEase;
  float hideSeconds;
  hx::Ease hideEase;
};

namespace popup_animations {
inline constexpr PopupScaleAnimation kAirport{0.85f, 0.2f, hx::Ease::OutBack, 0.85f, 0.1f, hx::Ease::InBack};
inline constexpr PopupScaleAnimation kEquipmentShop{0.85f, 0.2f, hx::Ease::OutBack, 0.85f, 0.1f, hx::Ease::InBack};
inline constexpr PopupScaleAnimation kCheat{0.85f, 0.2f, hx::Ease::OutBack, 0.8f, 0.2f, hx::Ease::InBack};
inline constexpr PopupSlideAnimation kBuildingLocked{0.25f, hx::Ease::OutBack, 0.25f, hx::Ease::InBack};
}  // namespace popup_animations

}  // namespace hexpress
