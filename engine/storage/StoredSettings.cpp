// The settings store in use (Settings::Get), with a safe fallback.
#include "engine/storage/Settings.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace hx {
namespace {
Settings* g_settings = nullptr;
std::unique_ptr<Settings> g_fallback;
}  // namespace

Settings& Settings::Get() {
  if (g_settings) return *g_settings;
  if (!g_fallback) {
    char pattern[] = "/tmp/hexpress-settings-XXXXXX";
    const char* dir = mkdtemp(pattern);
    g_fallback = std::make_unique<Settings>(dir ? dir : ".");
  }
  return *g_fallback;
}

void Settings::Use(Settings* settings) { g_settings = settings; }

}  // namespace hx
