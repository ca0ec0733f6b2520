// Button: a press-and-release control. A click is a press and a release over the same
// button while it is interactable (its own flag and every canvas group above it); it then
// raises onClick. Pressed and released events fire for any press on it, and the target
// graphic is tinted while pressed (or dimmed while not interactable) through the graphic's
// tint, so the colour the game gave it is kept. While not interactable, the button and
// everything drawn on it (edges, prices) are also drawn grey (UiTree); a picture's own
// colours stay. A press that turns into a drag of a scroll view around the button is no
// click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace hx {

class Button : public Component, public PointerHandler {
  HX_TYPE(Button, Component)

 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.82f, 0.82f, 0.86f, 1};
  Color disabledTint{0.7f, 0.7f, 0.7f, 0.6f};

  Event<> onClick;
  Event<> onPressed;
  Event<> onReleased;

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalTint", &Button::normalTint);
    t.Field("pressedTint", &Button::pressedTint);
    t.Field("disabledTint", &Button::disabledTint);
  }

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  bool pressed() const { return pressedBy_ >= 0; }

  void Update() override;
  void OnDisable() override;

  void OnPointerPressed(const PointerEventData& e) override;
  void OnPointerReleased(const PointerEventData& e) override;
  void OnPointerClicked(const PointerEventData& e) override;
  bool HandsOverDrags() const override { return true; }

 private:
  void ApplyTint();
  int pressedBy_ = -1;  // the pointer holding it down
};

}  // namespace hx
