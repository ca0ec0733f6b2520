// Camera maths. Camera space is the camera's own frame without scale; the projections are
// GLM's left-handed ones with GL's -1..1 depth range, matching the content's +z forward.
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"

namespace hx {

namespace {

EnabledList<Camera>& List() {
  // Built on the first call, so a camera enabled early still finds a constructed list.
  static EnabledList<Camera> cameras;
  return cameras;
}
const std::vector<Camera*>& Registry() { return List().items(); }

}  // namespace

Camera* Camera::main() {
  // A marked or tagged camera wins even when it draws into a target; among several, the earliest
  // enabled does.
  for (Camera* c : Registry())
    if (!c->waitForTarget && (c->isMain || c->CompareTag("MainCamera"))) return c;
  for (Camera* c : Registry())
    if (!c->waitForTarget && !c->targetTexture()) return c;
  return nullptr;
}

uint32_t Camera::cullingBits() const {
  uint32_t bits = 0;
  for (const std::string& name : cullingMask) {
    // This name overrides the rest of the list, wherever it stands in it.
    if (name == Layers::kEverythingName) return Layers::kEverything;
    bits |= Layers::Bit(Layers::Find(name));
  }
  return bits;
}

const std::vector<Camera*>& Camera::All() { return Registry(); }

void Camera::OnEnable() { List().Add(this, enabled_); }

// Keeps the enable order, which main() relies on; cameras are few.
void Camera::OnDisable() { List().Remove(enabled_); }

// A target that follows the screen is resized only when drawn; its camera's maths already
// use the screen's size.
int Camera::pixelWidth() const { return target_ && !target_->followsScreen() ? target_->width() : Screen::width(); }
int Camera::pixelHeight() const { return target_ && !target_->followsScreen() ? target_->height() : Screen::height(); }
float Camera::aspect() const {
  int h = pixelHeight();
  // A zero height, as a minimised window may give, yields a square aspect instead of a division by
  // zero.
  return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Quat r = transform().rotation();
  const Vec3 p = transform().position();
  // The inverse of a rotation and translation: the conjugate undoes a unit quaternion, and the
  // position is turned by it and negated. An unrotated camera at z = -10 sees the world origin at
  // z = 10.
  Mat4 m = glm::mat4_cast(glm::conjugate(r));
  m[3] = Vec4(-(glm::mat3(m) * p), 1);
  return m;
}

Mat4 Camera::projectionMatrix() const {
  // The clamps keep the near plane above zero and the far plane beyond it, since the projections
  // divide by their difference.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // In perspective w is the distance in front, so a point level with the camera would divide by
  // zero. Behind it w is negative and x and y come out mirrored, so callers must check z.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float ndcX = screen.x / float(std::max(pixelWidth(), 1)) * 2 - 1;
  const float ndcY = screen.y / float(std::max(pixelHeight(), 1)) * 2 - 1;
  Vec3 local;
  if (orthographic) {
    local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, screen.z};
  } else {
    // Half the view height at distance 1: 60 degrees gives about 0.577, so the top edge at z = 10
    // lies about 5.77 up.
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {ndcX * t * aspect() * screen.z, ndcY * t * screen.z, screen.z};
  }
  return transform().position() + math::Rotate(transform().rotation(), local);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint(Vec3(pixel, nearClipPlane));
  if (orthographic) {
    ray.direction = transform().forward();
  } else {
    // Perspective rays fan out from the camera's position, so any positive depth gives the same
    // direction; 1 keeps the length well above zero.
    ray.direction = glm::normalize(ScreenToWorldPoint(Vec3(pixel, 1.0f)) - transform().position());
  }
  return ray;
}

}  // namespace hx
