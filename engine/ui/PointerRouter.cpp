// Press, drag and release dispatch with capture and the drag hand-over.
#include "engine/ui/PointerRouter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace hx {

namespace {

// Routes each pointer's press, drags and release to the handler that captured it. Press finds the
// handler under the pointer and, if that one hands over drags, an heir above it, and stores both
// as handles in a free slot. Drag and Release work from that slot, resolving the handles through
// Live because a component may be disabled or destroyed between events. A pointer whose press
// found no handler has no slot, so its later events are ignored.
PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The live component behind a handle, if it is still enabled on an active object.
Component* Live(hx::Handle h) {
  auto* c = static_cast<Component*>(Object::Resolve(h));
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

PointerEventData Data(const UiPointerEvent& e, Vec2 delta, Vec2 pressPosition, bool cancelled = false) {
  return PointerEventData{e.pointerId, e.position, delta, pressPosition, cancelled};
}

}  // namespace

// Walks from `from` up through the parents and returns the first usable handler in component
// order. With takesOverDrags set, handlers that don't take drags over are passed by.
Component* FindPointerHandler(Transform* from, bool takesOverDrags) {
  for (Transform* t = from; t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    for (const auto& c : go.components()) {
      if (c->destroying() || !c->isActiveAndEnabled()) continue;
      PointerHandler* h = AsHandler(c.get());
      if (h && (!takesOverDrags || h->TakesOverDrags())) return c.get();
    }
  }
  return nullptr;
}

PointerRouter::Capture* PointerRouter::Find(int id) {
  for (Capture& c : captures_)
    if (c.used && c.id == id) return &c;
  return nullptr;
}

bool PointerRouter::Captured(int id) const {
  for (const Capture& c : captures_)
    if (c.used && c.id == id) return true;
  return false;
}

// Forgets the captures without calling any handler, so no release is sent for presses still held.
void PointerRouter::Reset() { captures_.fill(Capture{}); }

void PointerRouter::Handle(const UiPointerEvent& e, const UiTree& tree, float dragThreshold) {
  Capture* c = Find(e.pointerId);
  switch (e.type) {
    case UiPointerEvent::Type::Pressed:
      // Closing the old capture first keeps one slot per pointer id, which Find relies on.
      if (c) Release(*c, e, tree);  // the release of an earlier press was lost
      Press(e, tree);
      break;
    case UiPointerEvent::Type::Dragged:
      if (c) Drag(*c, e, dragThreshold);
      break;
    case UiPointerEvent::Type::Released:
      if (c) Release(*c, e, tree);
      break;
  }
}

void PointerRouter::Press(const UiPointerEvent& e, const UiTree& tree) {
  const UiNode* hit = tree.Hit(e.position);
  Component* press = hit ? FindPointerHandler(&hit->graphic->transform()) : nullptr;
  if (!press) return;
  Capture* c = nullptr;
  for (Capture& slot : captures_)
    if (!slot.used) {
      c = &slot;
      break;
    }
  if (!c) return;  // more fingers than anyone has
  Component* heir = nullptr;
  // The search starts at the parent, so a handler never becomes its own heir.
  if (AsHandler(press)->HandsOverDrags()) heir = FindPointerHandler(press->transform().parent(), true);
  *c = Capture{true,       e.pointerId, press->GetHandle(), heir ? heir->GetHandle() : hx::Handle{}, e.position,
               e.position, false};
  const PointerEventData d = Data(e, Vec2(0), e.position);
  AsHandler(press)->OnPointerPressed(d);
  // Resolved only now, since the callback above may have disabled or destroyed the heir.
  if (Component* h = Live(c->heir)) AsHandler(h)->OnPointerPressed(d);
}

void PointerRouter::Drag(Capture& c, const UiPointerEvent& e, float dragThreshold) {
  const Vec2 delta = e.position - c.last;
  c.last = e.position;
  Component* heir = Live(c.heir);
  // Measured straight from the press point, not along the path, and must exceed the threshold:
  // with 10, a move of (6, 8) stays with the pressed handler and (6, 9) hands over.
  if (heir && !c.handedOver && glm::length(e.position - c.pressPosition) > dragThreshold) {
    c.handedOver = true;
    // The pressed handler gets its cancelled release before the heir's first drag, and this same
    // event's movement then goes to the heir.
    if (Component* p = Live(c.press)) AsHandler(p)->OnPointerReleased(Data(e, delta, c.pressPosition, true));
  }
  // Once handed over, drags don't return to the pressed handler, even if the heir is gone.
  Component* target = c.handedOver ? heir : Live(c.press);
  if (target) AsHandler(target)->OnPointerDragged(Data(e, delta, c.pressPosition));
}

void PointerRouter::Release(Capture& c, const UiPointerEvent& e, const UiTree& tree) {
  const Capture done = c;
  c = Capture{};  // handlers may press again from inside their callbacks
  const Vec2 delta = e.position - done.last;
  Component* press = Live(done.press);
  Component* heir = Live(done.heir);
  if (done.handedOver) {
    if (heir) AsHandler(heir)->OnPointerReleased(Data(e, delta, done.pressPosition));
    return;
  }
  if (press) {
    AsHandler(press)->OnPointerReleased(Data(e, delta, done.pressPosition, e.canceled));
    const UiNode* hit = e.canceled ? nullptr : tree.Hit(e.position);
    // A click needs the handler still live after its release callback and found again under the
    // pointer. Distance doesn't count: without a hand-over, a long drag that ends over the same
    // handler still clicks.
    if (Live(done.press) && hit && FindPointerHandler(&hit->graphic->transform()) == press)
      AsHandler(press)->OnPointerClicked(Data(e, delta, done.pressPosition));
  }
  // The heir also got the press, so it gets a release to match, cancelled because it never took
  // the drag.
  if (heir) AsHandler(heir)->OnPointerReleased(Data(e, delta, done.pressPosition, true));
}

}  // namespace hx
