// A HUD of 200 elements (50 of them labels, some counting every frame, inline icons,
// sliced panels, radial timers, buttons, a coasting scroll view) run through real frames.
// Reports the time per frame for layout and draw queuing together and apart, and the heap
// allocations of a steady frame, in one RESULT line.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace hx;

int g_elements = 0, g_labels = 0;

RectTransform* Element(Scene& scene, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* go = scene.CreateObject(name, &parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return rt;
}

Image* Img(Scene& scene, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size, Icon icon,
           Color color = Color{}) {
  auto* img = Element(scene, name, parent, anchor, pos, size)->gameObject().AddComponent<Image>();
  img->sprite = BuiltinIcons::Reference(icon);
  img->color = color;
  img->sliced = icon == Icon::Panel;
  img->pixelsPerUnit = 2;
  ++g_elements;
  return img;
}

Label* Text(Scene& scene, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size, const char* text) {
  auto* l = Element(scene, name, parent, anchor, pos, size)->gameObject().AddComponent<Label>();
  l->text = text;
  l->fontSize = 40;
  l->alignment = Alignment::Center;
  l->shadow = true;
  ++g_elements, ++g_labels;
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 3000;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);

  Engine engine;
  UiSystem ui(engine);
  ui.SetScreenSize({1080, 1920});
  Scene& scene = engine.scene();
  size_t batch = scene.BeginBatch();
  GameObject* root = scene.CreateObject("Hud");
  root->AddComponent<Canvas>();
  Transform& hud = root->transform();

  // Top bar: three currency pills in a row, each a panel, an icon and a counting label.
  RectTransform* bar = Element(scene, "Bar", hud, {0.5f, 1}, {0, -90}, {1040, 120});
  bar->gameObject().AddComponent<HorizontalLayout>()->spacing = 20;
  std::vector<Label*> counters;
  for (Icon icon : {Icon::Cash, Icon::Gem, Icon::Delivered}) {
    Image* pill =
        Img(scene, "Pill", bar->transform(), {0, 0}, {0, 0}, {330, 110}, Icon::Panel, Color{0.1f, 0.12f, 0.3f, 0.8f});
    Img(scene, "Icon", pill->transform(), {0, 0.5f}, {60, 0}, {90, 90}, icon);
    counters.push_back(Text(scene, "Count", pill->transform(), {0.6f, 0.5f}, {0, 0}, {200, 80}, "0"));
  }
  // A scroll view of 40 delivery cards (panel, parcel icon, label with an inline coin, button).
  Image* window = Img(scene, "Orders", hud, {0.5f, 0.5f}, {0, -300}, {1000, 600}, Icon::Panel, Color{1, 1, 1, 0.3f});
  auto* view = window->gameObject().AddComponent<ScrollView>();
  RectTransform* content = Element(scene, "Content", window->transform(), {0, 0.5f}, {0, 0}, {40 * 250, 560});
  content->pivot = {0, 0.5f};
  auto* grid = content->gameObject().AddComponent<GridLayout>();
  grid->cellSize = {230, 260};
  grid->spacing = {20, 20};
  grid->columns = 40;
  view->content = content;
  const Icon parcels[] = {Icon::Box, Icon::Envelope, Icon::Pizza, Icon::Cake};
  for (int i = 0; i < 40; ++i) {
    Image* card = Img(scene, "Card", content->transform(), {0, 0}, {0, 0}, {230, 260}, Icon::Panel);
    card->gameObject().AddComponent<Button>();
    Img(scene, "Parcel", card->transform(), {0.5f, 0.65f}, {0, 0}, {120, 120}, parcels[i % 4]);
    Text(scene, "Reward", card->transform(), {0.5f, 0.2f}, {0, 0}, {220, 60}, "+25 <sprite=0>");
  }
  // Timers and bars: 12 radial dials and 12 bars with a background each, more labels, and
  // small stars to make up the 200 elements.
  std::vector<Image*> dials;
  for (int i = 0; i < 12; ++i) {
    const Vec2 at(60 + 45.0f * static_cast<float>(i), 300);
    Img(scene, "DialBack", hud, {0, 0}, at, {40, 40}, Icon::Disc, Color{0, 0, 0, 0.4f});
    Image* d = Img(scene, "Dial", hud, {0, 0}, at, {40, 40}, Icon::Disc, Color{0.3f, 0.9f, 0.4f, 1});
    d->fillMethod = FillMethod::Radial360;
    dials.push_back(d);
    Img(scene, "BarBack", hud, {0, 0}, at + Vec2(0, 60), {40, 12}, Icon::Panel);
    Img(scene, "BarFill", hud, {0, 0}, at + Vec2(0, 60), {40, 12}, Icon::Panel)->fillMethod = FillMethod::Horizontal;
  }
  for (int i = 0; g_labels < 50; ++i)
    counters.push_back(Text(scene, "Tag", hud, {0, 0}, {100 + 60.0f * static_cast<float>(i), 420}, {120, 50}, "x0"));
  while (g_elements < 200)
    Img(scene, "Dot", hud, {0, 0}, {20.0f + static_cast<float>(g_elements), 500}, {16, 16}, Icon::Star);
  scene.EndBatch(batch);

  char buf[32];
  int tick = 0;
  auto step = [&] {
    ++tick;
    for (size_t i = 0; i < counters.size(); i += 5) {  // ten counters change every frame
      char* end = std::to_chars(buf, buf + sizeof buf, tick * 7 + static_cast<int>(i)).ptr;
      counters[i]->text.assign(buf, end);
    }
    for (Image* d : dials) d->SetFillAmount(static_cast<float>(tick % 120) / 120.0f);
    if (tick % 240 == 0) view->SetVelocity({(tick / 240) % 2 ? 2500.0f : -2500.0f, 0});
    engine.Frame(1.0f / 60);
    Draw2D::Clear();  // the renderer's job in a window; nothing draws headless
  };
  for (int i = 0; i < 300; ++i) step();  // warm-up: glyph buckets, buffers grown

  const uint64_t a0 = AllocCounter::Count();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) step();
  auto t1 = std::chrono::steady_clock::now();
  const uint64_t allocs = AllocCounter::Count() - a0;

  // The two halves apart.
  double layoutMs = 0, drawMs = 0;
  size_t vertices = 0;
  for (int i = 0; i < 500; ++i) {
    auto l0 = std::chrono::steady_clock::now();
    ui.LayoutNow();
    auto l1 = std::chrono::steady_clock::now();
    ui.OnDraw();
    auto l2 = std::chrono::steady_clock::now();
    vertices = Draw2D::QueuedVertices();
    Draw2D::Clear();
    layoutMs += std::chrono::duration<double, std::milli>(l1 - l0).count();
    drawMs += std::chrono::duration<double, std::milli>(l2 - l1).count();
  }
  const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
  std::printf("elements=%d labels=%d graphics=%zu vertices=%zu layout_ms=%.4f draw_ms=%.4f frames=%d allocs=%llu%s\n",
              g_elements, g_labels, ui.tree().nodes().size(), vertices, layoutMs / 500, drawMs / 500, frames,
              static_cast<unsigned long long>(allocs), AllocCounter::Installed() ? "" : " (counter not linked)");
  std::printf("RESULT ms_per_frame=%.4f allocs_per_frame=%.3f\n", ms, static_cast<double>(allocs) / frames);
  return 0;
}
