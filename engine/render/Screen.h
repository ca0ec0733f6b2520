// Screen: the size of what the game draws into, in drawable pixels (on a high-density
// display these are more than the window's points). The window keeps it current; a
// headless run keeps a phone's 1080x1920, so layout and camera maths come out the same
// with and without a window.
#pragma once

namespace hx {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static float aspect() { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }
  // The window (or a headless run, or a test) sets the size.
  static void SetSize(int width, int height) {
    if (width > 0 && height > 0) {
      width_ = width;
      height_ = height;
    }
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace hx
