// Window: the program's window and its OpenGL context (3.3 core, or OpenGL ES 3.0 where
// only that exists), through SDL. It pumps the platform's events into the input source,
// handles the few keys that belong to the program rather than the game (Esc quits, F12
// asks for a screenshot) and keeps Screen at the drawable size, which on a high-density
// display is larger than the window's size in points.
#pragma once

#include <memory>
#include <string>

namespace hx {

class SdlInput;

struct WindowOptions {
  int width = 540;  // points; portrait by default
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  // OpenGL ES 3.0 even where desktop GL exists: what a browser or a phone gets (tests of
  // the shader subset use it).
  bool gles = false;
  std::string title = "Hexpress";
};

class Window {
 public:
  // nullptr (and an error line) when no window or context could be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, SdlInput* input);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps pending events; false once the player asked to quit (closed the window, Esc).
  bool PollEvents();
  void Present();
  // Resizes the window (in points); Screen follows at once.
  void SetSize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  bool vsync() const { return vsync_; }
  // The GL driver's renderer name (GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& renderer() const { return renderer_; }
  // The display's refresh rate in Hz, 0 when unknown.
  int refreshRate() const;
  // Whether F12 was pressed since the last call.
  bool TakeScreenshotRequest();

 private:
  Window() = default;
  void RefreshSize();

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  SdlInput* input_ = nullptr;
  int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
  bool vsync_ = false;
  bool screenshotRequested_ = false;
  std::string renderer_;
};

}  // namespace hx
