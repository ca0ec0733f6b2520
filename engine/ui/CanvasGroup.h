// CanvasGroup: fades and switches off a whole branch of the interface at once (a popup
// fading in, a panel locked during the tutorial) without touching each element: its alpha
// multiplies every graphic below it, and it can make the branch non-interactable or let
// pointers pass through it.
#pragma once

#include "engine/core/Component.h"

namespace hx {

class CanvasGroup : public Component {
  HX_TYPE(CanvasGroup, Component)

 public:
  float alpha = 1;
  bool interactable = true;    // buttons below respond
  bool blocksRaycasts = true;  // graphics below can be hit at all

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace hx
