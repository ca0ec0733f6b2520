// The scene's lights, in enable order; the first is the sun.
#include "engine/render/Light.h"

#include <algorithm>

namespace hx {

namespace {
EnabledList<Light>& Registry() {
  static EnabledList<Light> lights;
  return lights;
}
const std::vector<Light*>& Lights() { return Registry().items(); }
}  // namespace

Light* Light::sun() { return Lights().empty() ? nullptr : Lights().front(); }

void Light::OnEnable() { Registry().Add(this, enabled_); }

void Light::OnDisable() { Registry().Remove(enabled_); }

}  // namespace hx
