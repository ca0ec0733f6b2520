// GameElement: the lazy, self-healing lookup of the composition root.
#include "game/core/GameElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

ApplicationContext* GameElement::app() const {
  // A Ref turns empty once its object is gone, so a stale cache is looked up again.
  if (!_app.Get()) _app = ApplicationContext::In(gameObject().scene());
  return _app.Get();
}

}  // namespace hexpress
