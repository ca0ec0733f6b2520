// HeldParts: pieces of a scene file that its loader left for later. A held part is an object
// the loader built with its own components but without its children, and left inactive; the
// children come when the object is first activated (GameObject::SetActive builds them just
// before), or bit by bit from the frame after the first (Scene::BuildHeldParts), so a start
// pays only for what its first frame shows. The loader (engine/data) implements it; the
// scene owns it and asks it.
#pragma once

#include <cstddef>

namespace hx {

class GameObject;

class HeldParts {
 public:
  virtual ~HeldParts() = default;
  // Builds whatever is still held under `root` now, references included.
  virtual void Finish(GameObject& root) = 0;
  // Builds about `objects` more objects (whole entries: a template copy counts all of its
  // objects); false once nothing is held any more.
  virtual bool Continue(size_t objects) = 0;
};

}  // namespace hx
