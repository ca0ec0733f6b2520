// Looking things up on screen by name: the interface's laid-out tree first, then any
// element's rectangle, then the 3D scene through the main camera.
#include "engine/app/ScreenTargets.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiSystem.h"

namespace hx {

namespace {

// Finds named things on screen and lists the interface's elements. Listing and lookup by name both
// bring the layout up to date before walking the tree's nodes, which lie in drawing order.
// FindScreenTarget falls back from that tree to the scene, and returns positions measured from the
// bottom-left, while the listing is flipped to count from the top-left.
Vec2 ScreenSize() {
  UiSystem* ui = UiSystem::Get();
  return ui ? ui->screenSize() : Vec2(1);
}

// A screen box from the bottom-left in pixels, as seen from the top-left.
void FromTop(const Rect& r, UiElementInfo& info) {
  // The box's upper edge becomes its min.y: on a screen 960 high, a box from y 100 to 150 starts
  // at 960 - 150 = 810.
  const float height = ScreenSize().y;
  info.min = {r.min.x, height - r.max().y};
  info.size = r.size;
}

// Escapes quotes, backslashes and newlines, so a label of several lines still takes one line of
// the dump.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

bool Interactable(GameObject& go) {
  auto* button = go.GetComponent<Button>();
  return button && button->enabled() && button->IsInteractable();
}

// What a tap at its centre reaches: the last drawn of that name.
const UiNode* TopNode(const std::string& name) {
  UiSystem* ui = UiSystem::Get();
  if (!ui) return nullptr;
  ui->LayoutNow();
  const auto& nodes = ui->tree().nodes();
  // The test comes before the decrement, so three nodes are visited as 2, 1, 0 and an empty list
  // ends at once without the unsigned index wrapping.
  for (size_t i = nodes.size(); i-- > 0;)
    if (nodes[i].graphic->gameObject().name() == name) return &nodes[i];
  return nullptr;
}

}  // namespace

std::vector<UiElementInfo> ListUiElements() {
  std::vector<UiElementInfo> out;
  UiSystem* ui = UiSystem::Get();
  if (!ui) return out;
  ui->LayoutNow();
  for (const UiNode& n : ui->tree().nodes()) {
    GameObject& go = n.graphic->gameObject();
    UiElementInfo info;
    info.name = go.name();
    FromTop(n.rect->worldRect(), info);
    if (auto* label = go.GetComponent<Label>()) info.text = label->text;
    info.interactable = Interactable(go);
    out.push_back(std::move(info));
  }
  return out;
}

bool UiElementInteractable(const std::string& name) {
  const UiNode* node = TopNode(name);
  return node && Interactable(node->graphic->gameObject());
}

void DumpUi(std::ostream& out) {
  const Vec2 screen = ScreenSize();
  for (const UiElementInfo& e : ListUiElements()) {
    const Vec2 c = e.Centre();
    char buf[160];
    // Only numbers go through the fixed buffer; names and texts of any length go straight to the
    // stream. A centre at 270,240 on a 540 by 960 screen prints as 0.5000,0.2500.
    std::snprintf(buf, sizeof buf, " rect=%.0f,%.0f,%.0f,%.0f centre=%.4f,%.4f", double(e.min.x), double(e.min.y),
                  double(e.size.x), double(e.size.y), double(c.x / screen.x), double(c.y / screen.y));
    out << "UI " << Quoted(e.name) << buf << " text=" << Quoted(e.text)
        << " interactable=" << (e.interactable ? "yes" : "no") << '\n';
  }
  out.flush();
}

// Writes pixels only on success and why only on failure.
bool FindScreenTarget(const std::string& name, Vec2& pixels, std::string& why) {
  if (const UiNode* node = TopNode(name)) {
    pixels = node->rect->worldRect().center();
    return true;
  }
  Engine* engine = Engine::Get();
  GameObject* go = engine ? engine->scene().Find(name) : nullptr;
  if (!go) {
    why = "no active UI element or scene object is called \"" + name + "\"";
    return false;
  }
  // An element missing from the drawn nodes can still be found here; its rectangle needs no
  // camera.
  if (auto* rect = go->GetComponent<RectTransform>()) {
    pixels = rect->worldRect().center();
    return true;
  }
  Camera* camera = Camera::main();
  if (!camera) {
    why = "\"" + name + "\" is a scene object, and there is no main camera to see it through";
    return false;
  }
  // Aim at the middle of its box when it has one: that is what a press on it hits.
  Vec3 world = go->transform().position();
  // The box's centre is in the object's own space, so it has to go through the transform.
  if (auto* box = go->GetComponent<BoxCollider>()) world = go->transform().TransformPoint(box->center());
  const Vec3 p = camera->WorldToScreenPoint(world);
  const Vec2 screen = ScreenSize();
  // The depth test is needed because a point behind the camera can still project inside the
  // screen. Only the aimed point counts: an object partly in view is refused when that point lies
  // outside, while one exactly on the edge passes.
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) {
    why = "\"" + name + "\" is not on screen";
    return false;
  }
  pixels = Vec2(p);
  return true;
}

}  // namespace hx
