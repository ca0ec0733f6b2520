// Enabled RenderSettings, first one wins.
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <vector>

namespace hx {

namespace {
std::vector<RenderSettings*>& Registry() {
  static std::vector<RenderSettings*> all;
  return all;
}
}  // namespace

RenderSettings* RenderSettings::active() { return Registry().empty() ? nullptr : Registry().front(); }

void RenderSettings::OnEnable() {
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void RenderSettings::OnDisable() {
  Registry().erase(std::remove(Registry().begin(), Registry().end(), this), Registry().end());
}

}  // namespace hx
