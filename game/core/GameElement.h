// GameElement: the base of every game component that needs the scene's composition root.
// The root is looked up on first use rather than wired into each component, so a component
// can be dropped into any scene (or template) that has one ApplicationContext.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hexpress {

class ApplicationContext;

class GameElement : public hx::Component {
  HX_TYPE(GameElement, hx::Component)

 public:
  // The scene's ApplicationContext, found on first use and cached until it is destroyed;
  // nullptr when the scene has none (a broken scene, or the scene tearing down).
  ApplicationContext* app() const;

 private:
  mutable hx::Ref<ApplicationContext> _app;
};

}  // namespace hexpress
