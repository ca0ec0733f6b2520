// The page side of the browser build, run before the game starts (emcc --pre-js).
//
// Stored progress: the game keeps its SQLite store in a folder of the in-memory file
// system; that folder is an IndexedDB mirror (IDBFS). It is filled from IndexedDB before
// the program starts (the run waits for it), so the store opens on the saved file, and
// copied back after every write the store makes (the C++ side calls hexpressFlush).
// Copies are asynchronous; one runs at a time and writes during one are folded into a
// single follow-up copy. The filling starts as soon as this script has run (preInit), so
// IndexedDB is read while the program's code is still being compiled, not after it.
//
// Hooks for tests and the developer console:
//   Module.hexpressStats()     frame figures and the app's stats, an object (null before the start)
//   Module.hexpressStore       getInt(key, default), setInt(key, value), persistent()
//   Module.hexpressFlushed()   a promise that settles when no copy is running or due

var HX_DATA_DIR = '/data';

Module['preInit'] = [].concat(Module['preInit'] || []);
Module['preInit'].push(function hexpressMountStore() {
  FS.mkdir(HX_DATA_DIR);
  FS.mount(IDBFS, {}, HX_DATA_DIR);
  // The app's data folder: ResolveDataDir reads this before $XDG_DATA_HOME and $HOME.
  ENV['HEXPRESS_DATA_DIR'] = HX_DATA_DIR;
  addRunDependency('hexpress-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('hexpress: stored progress could not be read from IndexedDB: ' + err);
    removeRunDependency('hexpress-store');
  });
});

var hxFlushRunning = false;
var hxFlushDue = false;
var hxFlushWaiters = [];
Module['hexpressFlushes'] = 0;
Module['hexpressFlush'] = function () {
  if (hxFlushRunning) {
    hxFlushDue = true;
    return;
  }
  hxFlushRunning = true;
  FS.syncfs(false, function (err) {
    hxFlushRunning = false;
    if (err) console.error('hexpress: stored progress could not be written to IndexedDB: ' + err);
    else Module['hexpressFlushes']++;
    if (hxFlushDue) {
      hxFlushDue = false;
      Module['hexpressFlush']();
      return;
    }
    var waiters = hxFlushWaiters;
    hxFlushWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  });
};
Module['hexpressFlushed'] = function () {
  if (!hxFlushRunning && !hxFlushDue) return Promise.resolve();
  return new Promise(function (resolve) { hxFlushWaiters.push(resolve); });
};

// null until the program runs.
Module['hexpressStats'] = function () {
  if (!runtimeInitialized) return null;
  return JSON.parse(UTF8ToString(Module['_hexpress_stats_json']()));
};
Module['hexpressStore'] = {
  getInt: function (key, defaultValue) {
    return Module['ccall']('hexpress_store_get_int', 'number', ['string', 'number'], [key, defaultValue || 0]);
  },
  setInt: function (key, value) {
    Module['ccall']('hexpress_store_set_int', null, ['string', 'number'], [key, value]);
  },
  persistent: function () {
    return Module['_hexpress_store_persistent']() !== 0;
  },
};

// Sound: the game opens its output at the page's first touch, click or key, inside that
// event, so the audio context starts running at once and the start of the page is spent on
// the first picture instead. Until the program runs there is no game to hear it; the next
// gesture tries again.
(function () {
  var types = ['touchstart', 'pointerdown', 'keydown'];
  function openAudio() {
    if (!runtimeInitialized || !Module['_hexpress_open_audio']()) return;
    types.forEach(function (type) { document.removeEventListener(type, openAudio, true); });
  }
  if (typeof document === 'undefined') return;
  types.forEach(function (type) {
    document.addEventListener(type, openAudio, { capture: true, passive: true });
  });
})();
