// The frame moments of the interface and the entry point for pointer input.
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"

namespace hx {

// Connects the interface tree and the pointer router to the engine's frame. Input events are
// converted and fed to the router one by one, each against a fresh layout, and Input's queries
// reach the same tree through the two callbacks set here. Later in the frame the scroll views
// move, the tree is laid out again, and drawing uses that list. The callbacks capture this object,
// so the destructor has to clear them.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine_.AddSystem(this);
  Input::SetPointerOverUiQuery([this](Vec2 p) { return IsPointerOverUi(p); });
  Input::SetTapThroughUiQuery([this](Vec2 p) { return TapPassesThrough(p); });
}

UiSystem::~UiSystem() {
  engine_.RemoveSystem(this);
  Input::SetPointerOverUiQuery(nullptr);
  Input::SetTapThroughUiQuery(nullptr);
}

UiSystem* UiSystem::Get() {
  Engine* e = Engine::Get();
  return e ? e->GetSystem<UiSystem>() : nullptr;
}

Vec2 UiSystem::screenSize() const {
  // Both sides must be positive for the override to count; (800, 0) still gives Screen's size.
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void UiSystem::LayoutNow() { tree_.Rebuild(engine_.scene(), screenSize()); }

void UiSystem::Feed(const UiPointerEvent& e) {
  // Against what is on screen now: game code may have moved things since the last layout.
  LayoutNow();
  router_.Handle(e, tree_, dragThreshold);
}

bool UiSystem::IsPointerOverUi(Vec2 screen) { return Raycast(screen) != nullptr; }

bool UiSystem::TapPassesThrough(Vec2 screen) {
  Graphic* g = Raycast(screen);
  Component* handler = g ? FindPointerHandler(&g->transform()) : nullptr;
  auto* h = handler ? dynamic_cast<PointerHandler*>(handler) : nullptr;
  // No graphic, no handler, or a handler that is not a PointerHandler all answer false.
  return h && h->LetsTapsThrough();
}

Graphic* UiSystem::Raycast(Vec2 screen) {
  LayoutNow();
  const UiNode* n = tree_.Hit(screen);
  return n ? n->graphic : nullptr;
}

void UiSystem::OnInput() {
  for (const PointerEvent& p : Input::PointerEvents()) {
    UiPointerEvent e;
    e.type = p.type == PointerEvent::Type::Pressed   ? UiPointerEvent::Type::Pressed
             : p.type == PointerEvent::Type::Dragged ? UiPointerEvent::Type::Dragged
                                                     : UiPointerEvent::Type::Released;
    e.pointerId = p.pointerId;
    e.position = p.position;
    e.canceled = p.canceled;
    Feed(e);
  }
}

void UiSystem::OnLateFrame(float) {
  // Interface motion runs on unscaled time, so a slowed game still scrolls at finger speed.
  const float dt = Time::UnscaledDeltaTime();
  const auto& views = ScrollView::Enabled();
  // The size is read again on every pass, since a Tick might change the list of enabled views.
  for (size_t i = 0; i < views.size(); ++i)
    if (&views[i]->gameObject().scene() == &engine_.scene()) views[i]->Tick(dt);
  // Has to follow the ticks, so that the nodes drawn this frame include the new scroll positions.
  LayoutNow();
}

void UiSystem::OnDraw() { tree_.Draw(); }

void UiSystem::OnSceneUnloading(Scene&) { router_.Reset(); }

}  // namespace hx
