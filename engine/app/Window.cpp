// SDL window and GL context. The default framebuffer carries colour only: the renderer
// draws into its own multisampled frame and copies the result here, so the window needs
// neither depth nor samples of its own.
#include "engine/app/Window.h"

#include <epoxy/gl.h>
// epoxy first: SDL must not bring in its own GL header.
#include <SDL.h>

#include "engine/app/LeakCheck.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Screen.h"

#if defined(HX_LEAK_CHECKED) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

// Leaks the leak checker lets through in every program with a window, matched by library:
// libdbus (which SDL's X11 video opens) loses one buffer that even SDL_Quit does not give
// back. Our own code never runs inside these libraries, so nothing of ours is hidden.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

#ifdef __EMSCRIPTEN__
// The page's side (hexpress.lib.js).
extern "C" void hexpress_page_renderer(char* buf, int size);
#endif

namespace hx {

namespace {

SDL_GLContext TryContext(SDL_Window* w, bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(w);
}

#if defined(HX_LEAK_CHECKED) && defined(__linux__)
// The GL driver keeps a few allocations to the end, and SDL unloads it when the window goes:
// the leak check at exit then finds them with no library left to name them by, so no
// suppression could match them. Under the leak checker, every library loaded once the
// context exists stays loaded to the end; the driver's leftovers are then reachable from its
// own data, and nothing of it needs suppressing.
void KeepLoadedLibrariesToTheEnd() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          if (void* h = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
        return 0;
      },
      nullptr);
}
#else
void KeepLoadedLibrariesToTheEnd() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, SdlInput* input) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("Window: SDL video does not start: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!w) {
    LogError(std::string("Window: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  bool gles = options.gles;
  SDL_GLContext ctx = TryContext(w, gles);
  if (!ctx && !gles) {
    gles = true;
    ctx = TryContext(w, true);
  }
  if (!ctx) {
    LogError(std::string("Window: no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  KeepLoadedLibrariesToTheEnd();
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  win->input_ = input;
  // Vsync is a nicety: some drivers (Xvfb's) refuse it, and the frame pacing covers that.
  win->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  RenderContext::ContextCreated(gles);
  win->RefreshSize();
  if (const GLubyte* name = glGetString(GL_RENDERER)) win->renderer_ = reinterpret_cast<const char*>(name);
#ifdef __EMSCRIPTEN__
  char unmasked[256] = {};
  hexpress_page_renderer(unmasked, int(sizeof unmasked));
  if (unmasked[0]) win->renderer_ = unmasked;
#endif
  Log("Window: " + win->renderer_ + ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", drawable " +
      std::to_string(win->drawableWidth_) + "x" + std::to_string(win->drawableHeight_));
  return win;
}

Window::~Window() {
  RenderContext::ContextDestroyed();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
  SDL_Window* w = static_cast<SDL_Window*>(window_);
  SDL_GetWindowSize(w, &width_, &height_);
  SDL_GL_GetDrawableSize(w, &drawableWidth_, &drawableHeight_);
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = width_;
    drawableHeight_ = height_;
  }
  Screen::SetSize(drawableWidth_, drawableHeight_);
  if (input_) input_->SetWindowSize(width_, height_, drawableWidth_, drawableHeight_);
}

bool Window::PollEvents() {
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) keepGoing = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
#ifndef __EMSCRIPTEN__
      // A page has no way back once its loop stops: there the tab is the way out.
      if (e.key.keysym.sym == SDLK_ESCAPE) keepGoing = false;
#endif
      if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshSize();
    if (input_) input_->HandleEvent(&e);
  }
  return keepGoing;
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
  RefreshSize();
}

void Window::Present() {
  AllocCounter::InDriver gl;  // the swap is the driver's work
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool Window::TakeScreenshotRequest() {
  bool r = screenshotRequested_;
  screenshotRequested_ = false;
  return r;
}

}  // namespace hx
