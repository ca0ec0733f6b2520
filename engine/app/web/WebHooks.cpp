// Functions the page calls into the running game (hexpress.pre.js wraps them as
// Module.hexpressStats() and Module.hexpressStore): the loop's frame figures with the app's
// stats callbacks as JSON, for the browser test and for a look from the developer console,
// typed access to the stored settings, so that storage across reloads can be checked
// without depending on what the game happens to store, and the opening of the sound output
// at the page's first gesture (hexpress.pre.js).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/app/web/WebLoop.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, const char* key, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "\"%s\":%.3f,", key, value);
  out += buf;
}

}  // namespace

extern "C" {

// {"frames":N,"fps":F,"tick_ms":T,"start_ms":S,"first_frame_ms":M,"running":true,
//  "input":{"touches":N,"x":X,"y":Y,"primary_down":B},
//  "stats":{"key":"value",...}}; the stats values are the app's callbacks' text as is, the
// input position is in drawable pixels from the bottom-left corner.
// The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* hexpress_stats_json() {
  static std::string json;
  const hx::web::LoopFigures f = hx::web::CurrentFigures();
  json = "{";
  AppendNumber(json, "frames", static_cast<double>(f.frames));
  AppendNumber(json, "fps", f.fps);
  AppendNumber(json, "tick_ms", f.tickMs);
  AppendNumber(json, "start_ms", f.startMs);
  AppendNumber(json, "first_frame_ms", f.firstFrameMs);
  json += f.running ? "\"running\":true," : "\"running\":false,";
  // What the engine's input saw on the last frame: shows touches and the mouse reaching
  // the game. Touch 0 when a finger is down, else the mouse.
  const bool touching = hx::Input::touchCount() > 0;
  const hx::Vec2 at = touching ? hx::Input::GetTouch(0).position : hx::Input::mousePosition();
  json += "\"input\":{";
  AppendNumber(json, "touches", hx::Input::touchCount());
  AppendNumber(json, "x", at.x);
  AppendNumber(json, "y", at.y);
  json += hx::Input::GetMouseButton(0) ? "\"primary_down\":true}," : "\"primary_down\":false},";
  json += "\"stats\":{";
  bool first = true;
  if (const hx::web::StatList* stats = hx::web::AppStats()) {
    for (const auto& [key, value] : *stats) {
      if (!first) json += ',';
      first = false;
      AppendJsonString(json, key);
      json += ':';
      AppendJsonString(json, value ? value() : std::string());
    }
  }
  json += "}}";
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int hexpress_store_get_int(const char* key, int defaultValue) {
  return hx::Settings::Get().GetInt(key, defaultValue);
}

EMSCRIPTEN_KEEPALIVE void hexpress_store_set_int(const char* key, int value) { hx::Settings::Get().SetInt(key, value); }

// The page's first touch, click or key, inside its event: an audio context made there starts
// running at once. 0 while the game has no sound output to open yet.
EMSCRIPTEN_KEEPALIVE int hexpress_open_audio() {
  hx::Audio* audio = hx::Audio::Get();
  if (!audio) return 0;
  audio->Open();
  return 1;
}

EMSCRIPTEN_KEEPALIVE int hexpress_store_persistent() { return hx::Settings::Get().IsPersistent() ? 1 : 0; }

}  // extern "C"
