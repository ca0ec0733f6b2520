// The browser's side of the app's frame loop. A page cannot block in a loop of its own:
// the browser calls back once per display frame, so the app's frames are handed to that
// animation callback and the call that starts it returns to the browser at once. The
// player's stored progress lives in IndexedDB, mirrored into the file system by the page
// (hexpress.pre.js); every write to the store asks the page to flush that mirror back.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hx {
class App;
}

namespace hx::web {

// The app's stats callbacks (App::AddStat), as the app keeps them.
using StatList = std::vector<std::pair<std::string, std::function<std::string()>>>;

// Starts the frames on the browser's animation callback and returns; the frames run once
// main() has returned to the browser, so `app` (already set up) must outlive main(): the
// program keeps it on the heap.
void RunInBrowser(App& app, const StatList& stats);

// Frame figures since the loop started, read by the page's hooks (WebHooks.cpp).
struct LoopFigures {
  long frames = 0;
  double startMs = 0;       // page clock (performance.now) when the loop started
  double firstFrameMs = 0;  // page clock at the end of the first frame; 0 before it
  double fps = 0;           // over the last 128 frames (about two seconds)
  double tickMs = 0;        // mean time inside a frame over the same window
  bool running = false;
};
LoopFigures CurrentFigures();
const StatList* AppStats();

// Asks the page to copy the stored progress to IndexedDB (asynchronous, coalesced).
void FlushStore();

}  // namespace hx::web
