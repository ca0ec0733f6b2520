// FloatingText: the pop, the rise, the fade and the placement through the camera.
#include "game/ui/FloatingText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"

namespace hexpress {

namespace {
constexpr float kPopFrom = 0.3f;  // the size the pop starts from
}  // namespace

void FloatingText::Show(std::string_view text, hx::Vec3 at) {
  if (auto* label = GetComponent<hx::Label>()) {
    label->text.assign(text.data(), text.size());
    label->color.a = 1;
  }
  _origin = at;
  _age = 0;
  _playing = true;
  gameObject().SetActive(true);
  Place();
}

hx::Vec3 FloatingText::WorldPoint() const {
  const float t = std::clamp(seconds > 0 ? _age / seconds : 1.0f, 0.0f, 1.0f);
  const float u = 1 - t;
  return _origin + hx::Vec3(0, rise * (1 - u * u * u), 0);  // quick at first, easing to a stop
}

void FloatingText::Place() {
  const float t = std::clamp(seconds > 0 ? _age / seconds : 1.0f, 0.0f, 1.0f);
  hx::Camera* camera = hx::Camera::main();
  const hx::Vec3 p = camera ? camera->WorldToScreenPoint(WorldPoint()) : hx::Vec3(0, 0, -1);
  // Behind the camera the projection mirrors: better not shown than shown in the wrong place.
  const bool visible = p.z > 0;
  transform().SetPosition({p.x, p.y, 0});
  float scale = 1;
  if (popSeconds > 0 && _age < popSeconds)
    scale = kPopFrom + (1 - kPopFrom) * hx::easing::Ease(hx::Ease::OutBack, _age / popSeconds, 2.2f);
  if (auto* label = GetComponent<hx::Label>()) {
    label->drawScale = scale;  // not the transform's scale: that would bake a font size per frame
    const float fade = fadeFrom < 1 ? std::clamp((t - fadeFrom) / (1 - fadeFrom), 0.0f, 1.0f) : 0.0f;
    label->color.a = visible ? 1 - fade * fade : 0;
  }
}

void FloatingText::Update() {
  if (!_playing) return;
  _age += hx::Time::DeltaTime();
  if (_age >= seconds) {
    _playing = false;
    gameObject().SetActive(false);
    return;
  }
  Place();
}

}  // namespace hexpress
