// ViewCheck: the main camera's view volume, kept for the frame it was made in.
#include "game/equipment/ViewCheck.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"

namespace hexpress {

bool InView(hx::Vec3 center, float radius) {
  static uint64_t frame = ~uint64_t(0);
  static bool camera = false;
  static hx::Frustum view;
  if (frame != hx::Time::FrameCount()) {
    frame = hx::Time::FrameCount();
    const hx::Camera* main = hx::Camera::main();
    camera = main != nullptr;
    if (main) view = hx::Frustum::FromViewProjection(main->viewProjectionMatrix());
  }
  return !camera || view.Intersects(center, radius);
}

}  // namespace hexpress
