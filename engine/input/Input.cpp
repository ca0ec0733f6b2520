// The static face of the current input system.
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace hx {

namespace {
// Answers each question from the input system that is current at the moment of the call, and gives
// an empty or false answer when there is none. The mouse button calls all reduce to the phase of
// finger 0. The two interface queries are the only state kept here, and they stay until they are
// replaced.
const std::vector<PointerEvent>& NoEvents() {
  static const std::vector<PointerEvent> none;
  return none;
}
// Looks up finger id 0, not the first touch in the list: with only finger 1 down, GetTouch(0)
// returns that finger while mouse button 0 reads as not pressed.
const Touch* Primary() {
  InputSystem* s = InputSystem::Get();
  return s ? s->FindTouch(0) : nullptr;
}
}  // namespace

namespace {
// A local static is built on first use, so a query can be set at any point of startup.
std::function<bool(Vec2)>& OverUiQuery() {
  static std::function<bool(Vec2)> query;
  return query;
}
std::function<bool(Vec2)>& TapThroughQuery() {
  static std::function<bool(Vec2)> query;
  return query;
}
}  // namespace

int Input::touchCount() {
  InputSystem* s = InputSystem::Get();
  return s ? int(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = InputSystem::Get();
  if (!s || index < 0 || size_t(index) >= s->touches().size()) return {};
  return s->touches()[size_t(index)];
}

bool Input::GetMouseButtonDown(int button) {
  const Touch* t = button == 0 ? Primary() : nullptr;
  return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
  const Touch* t = button == 0 ? Primary() : nullptr;
  // The frame of the press counts as held, the frame of the release does not: down in frame 1 and
  // up in frame 5 is held in frames 1 to 4.
  return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonUp(int button) {
  const Touch* t = button == 0 ? Primary() : nullptr;
  // A cancelled touch also reads as a release, so code waiting for the button to come up is not
  // left hanging.
  return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

Vec2 Input::mousePosition() {
  InputSystem* s = InputSystem::Get();
  return s ? s->mousePosition() : Vec2(0);
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = InputSystem::Get();
  return s && s->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = InputSystem::Get();
  return s && s->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = InputSystem::Get();
  return s && s->KeyUp(key);
}

const std::vector<PointerEvent>& Input::PointerEvents() {
  InputSystem* s = InputSystem::Get();
  return s ? s->pointerEvents() : NoEvents();
}

void Input::SetPointerOverUiQuery(std::function<bool(Vec2)> query) { OverUiQuery() = std::move(query); }

bool Input::PointerOverUi(Vec2 position) {
  auto& q = OverUiQuery();
  // Calling an empty std::function throws, so it is tested first; setting an empty one removes the
  // query.
  return q && q(position);
}

void Input::SetTapThroughUiQuery(std::function<bool(Vec2)> query) { TapThroughQuery() = std::move(query); }

bool Input::TapPassesThroughUi(Vec2 position) {
  auto& q = TapThroughQuery();
  return q && q(position);
}

void RegisterInputTypes() {}

}  // namespace hx
