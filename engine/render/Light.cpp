// The scene's lights, in enable order; the first is the sun.
#include "engine/render/Light.h"

#include <algorithm>

namespace hx {

namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

Light* Light::sun() { return Registry().empty() ? nullptr : Registry().front(); }

void Light::OnEnable() {
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Light::OnDisable() { Registry().erase(std::remove(Registry().begin(), Registry().end(), this), Registry().end()); }

}  // namespace hx
