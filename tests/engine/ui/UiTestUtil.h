// A small interface test bench: an engine with the UI system on a 1080x1920 screen, a
// canvas, and helpers that build elements and press, drag and release pointers.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hx::test {

struct ElementSpec {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

class UiBench {
 public:
  explicit UiBench(Vec2 screen = Vec2(1080, 1920)) : ui(engine) {
    ui.SetScreenSize(screen);
    canvasObject = scene().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  ~UiBench() { Draw2D::Clear(); }

  Scene& scene() { return engine.scene(); }
  Transform& root() { return canvasObject->transform(); }

  RectTransform* Element(const std::string& name, Transform* parent, const ElementSpec& s) {
    GameObject* go = scene().CreateObject(name, parent ? parent : &root());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->sizeDelta = s.size;
    rt->SetAnchoredPosition(s.position);
    return rt;
  }
  // An element with an image: something pointers can hit.
  Image* Panel(const std::string& name, Transform* parent, Vec2 center, Vec2 size) {
    RectTransform* rt = Element(name, parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, center, size});
    return rt->gameObject().AddComponent<Image>();
  }

  void Frame(float dt = 1.0f / 60) {
    engine.Frame(dt);
    Draw2D::Clear();
  }
  void Press(Vec2 p, int id = 0) { ui.Feed({UiPointerEvent::Type::Pressed, id, p}); }
  void Drag(Vec2 p, int id = 0) { ui.Feed({UiPointerEvent::Type::Dragged, id, p}); }
  void Release(Vec2 p, int id = 0) { ui.Feed({UiPointerEvent::Type::Released, id, p}); }

  Engine engine;
  UiSystem ui;
  GameObject* canvasObject;
  Canvas* canvas;
};

inline void ExpectNear(Vec2 a, Vec2 b, float tol = 1e-3f, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

// A PNG file's bytes of `width` x `height` RGBA pixels (top row first), for content held in
// memory.
inline std::string PngBytes(int width, int height, const uint8_t* rgba) {
  std::string png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
      &png, width, height, 4, rgba, width * 4);
  return png;
}

}  // namespace hx::test
