// ScrollView: a window (this element's rectangle) onto a content strip that the player
// drags. The drag is captured: the content follows the pointer wherever it goes until the
// release. After it the content keeps its velocity (content units per second), decaying
// by the deceleration rate each second while inertia is on, and springs back inside the
// window elastically when it was pulled or thrown past an end (over-pulling meets growing
// resistance). Code may read and write the content's anchored position and the velocity at
// any time, even while it moves. Begin-drag and end-drag are events.
//
// The UI system advances scroll views once a frame, before the layout.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace hx {

enum class ScrollMovement : int32_t { Unrestricted, Elastic, Clamped };

inline const EnumInfo& DescribeEnum(ScrollMovement*) {
  static const EnumInfo e{"ScrollMovement", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}}};
  return e;
}

class ScrollView : public Component, public PointerHandler {
  HX_TYPE(ScrollView, Component)

 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes, roughly, to bring it back
  bool inertia = true;
  float decelerationRate = 0.135f;  // the part of the velocity left after one second

  Event<> onBeginDrag;
  Event<> onEndDrag;

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("content", &ScrollView::content);
    t.Field("horizontal", &ScrollView::horizontal);
    t.Field("vertical", &ScrollView::vertical);
    t.Field("movementType", &ScrollView::movementType);
    t.Field("elasticity", &ScrollView::elasticity);
    t.Field("inertia", &ScrollView::inertia);
    t.Field("decelerationRate", &ScrollView::decelerationRate, {0, 1});
  }

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }
  // How far the content is outside its bounds (0 when inside), in content units.
  Vec2 OutOfBounds() const;

  // One frame of coasting and springing back; the UI system calls it.
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;
  // Scroll views enabled now, for the UI system.
  static const std::vector<ScrollView*>& Enabled();

  void OnPointerPressed(const PointerEventData& e) override;
  void OnPointerDragged(const PointerEventData& e) override;
  void OnPointerReleased(const PointerEventData& e) override;
  bool TakesOverDrags() const override { return true; }

 private:
  EnabledList<ScrollView>::Slot enabled_;
  // Content and window rectangles in this element's local units.
  bool Bounds(Rect& view, Rect& contentBox) const;
  Vec2 Offset(Vec2 delta) const;
  Vec2 PointerLocal(Vec2 screen) const;
  void SetContentPosition(Vec2 p);

  Vec2 velocity_{0, 0};
  bool dragging_ = false;
  bool pressed_ = false;
  int pointer_ = -1;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 prevPosition_{0, 0};
  bool havePrev_ = false;
};

}  // namespace hx
