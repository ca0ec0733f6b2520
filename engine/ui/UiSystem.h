// UiSystem: the interface's part in the frame. At the input moment it takes the frame's
// pointer events from Input (or a test feeds them) and routes them to the top-most element
// under the pointer, with capture (see PointerHandler); at the late moment it advances the
// scroll views and lays out every canvas; at the draw moment it queues every canvas's
// graphics into the 2D pass in hierarchy order. It answers Input's "is this point over the
// UI" question, so a press on a button does not also tap the 3D city below.
//
// Create it after the input system and the tween system, so that it sees this frame's
// pointer events and lays out rectangles tweened this frame.
#pragma once

#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiTree.h"

namespace hx {

class Engine;
class Graphic;

class UiSystem : public System {
 public:
  // Registers itself with `engine` and leaves it again when destroyed.
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The running engine's UI system, or nullptr.
  static UiSystem* Get();

  // Pixels a press may move before a scroll view around a button takes the drag over.
  float dragThreshold = 12;

  // The screen the canvases fill: Screen's size (the window's, or a phone's when
  // headless) unless set here; zero goes back to Screen's.
  void SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }
  Vec2 screenSize() const;

  // One pointer event, routed at once against the interface as it stands now.
  void Feed(const UiPointerEvent& e);
  // Whether a screen point is over a graphic that takes pointers.
  bool IsPointerOverUi(Vec2 screen);
  // Whether the pointer handler of the top-most graphic there lets taps through to the 3D
  // scene below.
  bool TapPassesThrough(Vec2 screen);
  // The top-most such graphic, or nullptr.
  Graphic* Raycast(Vec2 screen);
  // Lays every canvas out now (also done every frame).
  void LayoutNow();
  const UiTree& tree() const { return tree_; }

  void OnInput() override;
  void OnLateFrame(float dt) override;
  void OnDraw() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  Engine& engine_;
  Vec2 screenOverride_{0, 0};
  UiTree tree_;
  PointerRouter router_;
};

}  // namespace hx
