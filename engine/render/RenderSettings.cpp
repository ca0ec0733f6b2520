// Enabled RenderSettings, first one wins.
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <vector>

namespace hx {

namespace {
// Keeps the enabled components in one list built on first use: OnEnable adds through the
// component's own slot, OnDisable removes by that slot, and active() reads the front.
EnabledList<RenderSettings>& Registry() {
  static EnabledList<RenderSettings> all;
  return all;
}
}  // namespace

RenderSettings* RenderSettings::active() {
  const std::vector<RenderSettings*>& all = Registry().items();
  return all.empty() ? nullptr : all.front();
}

void RenderSettings::OnEnable() { Registry().Add(this, enabled_); }

void RenderSettings::OnDisable() { Registry().Remove(enabled_); }

}  // namespace hx
