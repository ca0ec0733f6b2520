// Button state: which pointer holds it and the tint that shows it.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace hx {

// Pointer events, disabling and the per-frame update all end in ApplyTint, which works the tint
// out afresh from pressedBy_ and the interactable flags, so a canvas group switched off above
// shows at the next Update.
bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
  if (!g) return;
  g->SetTint(!IsInteractable() ? disabledTint : pressed() ? pressedTint : normalTint);
}

void Button::Update() { ApplyTint(); }

void Button::OnDisable() {
  pressedBy_ = -1;
  ApplyTint();
}

void Button::OnPointerPressed(const PointerEventData& e) {
  if (!IsInteractable()) return;
  pressedBy_ = e.pointerId;
  ApplyTint();
  onPressed.Raise();
}

void Button::OnPointerReleased(const PointerEventData& e) {
  // Only the pointer that pressed last ends the press; after OnDisable has reset the id to -1, a
  // late release raises nothing.
  if (pressedBy_ != e.pointerId) return;
  pressedBy_ = -1;
  ApplyTint();
  onReleased.Raise();
}

void Button::OnPointerClicked(const PointerEventData&) {
  if (IsInteractable()) onClick.Raise();
}

}  // namespace hx
