// JS library functions of the browser build (emcc --js-library): the moments the C++ side
// tells the page about (WebLoop.cpp), and one override of emscripten's own.
mergeInto(LibraryManager.library, {
  // The shell hides its loading text; the time goes into the test's figures.
  hexpress_page_first_frame: function (pageMs) {
    if (Module['hexpressFirstFrame']) Module['hexpressFirstFrame'](pageMs);
  },
  // --frames ran out or the player quit.
  hexpress_page_stopped: function () {
    if (Module['hexpressStopped']) Module['hexpressStopped']();
  },
  // The GPU's own name where the browser tells it (WebGL's RENDERER is always
  // "WebKit WebGL"): the quality ladder tells a software rasteriser from a GPU by it.
  hexpress_page_renderer: function (buf, size) {
    var name = '';
    try {
      var ext = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
      name = (ext && GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) || '';
    } catch (e) {}
    stringToUTF8(String(name), buf, size);
  },
  // Copy the stored progress to IndexedDB (hexpress.pre.js).
  hexpress_page_flush: function () {
    if (Module['hexpressFlush']) Module['hexpressFlush']();
  },

  // SDL sizes the canvas's drawing buffer as its CSS size times the device pixel ratio. On
  // a phone that ratio is often 3 or more, which multiplies the pixels to fill by 9 or more
  // for little visible gain and costs frame rate and battery: the ratio the program sees is
  // capped (Module.hexpressMaxPixelRatio, 2 by default).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['hexpressMaxPixelRatio'] || 2;
    return Math.min(ratio, cap);
  },
});
