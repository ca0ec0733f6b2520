// Global access to the settings store, with a safe fallback.
#include "engine/storage/StoredSettings.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/storage/Settings.h"

namespace hx {
namespace {
Settings* g_settings = nullptr;
std::unique_ptr<Settings> g_fallback;
}  // namespace

Settings& StoredSettings() {
  if (g_settings) return *g_settings;
  if (!g_fallback) {
    char pattern[] = "/tmp/hexpress-settings-XXXXXX";
    const char* dir = mkdtemp(pattern);
    g_fallback = std::make_unique<Settings>(dir ? dir : ".");
  }
  return *g_fallback;
}

void SetStoredSettings(Settings* settings) { g_settings = settings; }

}  // namespace hx
