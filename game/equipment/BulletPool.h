// BulletPool: bullets that have ended, kept to be fired again, so a weapon firing for
// minutes makes nothing new once the first few seconds' bullets are made. A kept bullet is
// not switched off (that would take its trigger out of physics and put a new one in at
// the next shot): it stands still far below the city with its renderers off, where its
// trigger meets nothing, since bullets meet enemies only. One pool per scene, on an object
// of its own at the top of the scene, with a free list per bullet template. A bullet whose
// template has no BulletFlight cannot come back and is made and destroyed as usual.
//
// The pools awake in any scene are listed, so finding a scene's pool (each new weapon view
// asks once) never walks a scene that may hold a crowd of thousands.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace hx {
class MeshRenderer;
}

namespace hexpress {

class BulletFlight;

class BulletPool : public hx::Component {
  HX_TYPE(BulletPool, hx::Component)

 public:
  // The scene's pool, made on first use.
  static BulletPool* Of(hx::Scene& scene);

  BulletPool() = default;
  ~BulletPool() override;
  void Awake() override;

  // A bullet of the template at the top of the scene, at the pose given, switched on: an
  // ended one when there is one, else a new copy. nullptr when the template has no root.
  hx::GameObject* Take(const hx::Template* bullet, hx::Vec3 position, hx::Quat rotation);
  static constexpr hx::Vec3 kKeptAt{0, -1000, 0};

  // Stops the bullet, hides it and keeps it for its template.
  void Return(BulletFlight& bullet);
  // Ended bullets kept, of every template.
  size_t FreeCount() const;

 private:
  struct FreeList {
    const hx::Template* bullet = nullptr;
    std::vector<hx::Ref<hx::GameObject>> free;
    size_t made = 0;  // bullets of this template made so far: the room kept in `free`
  };
  FreeList& ListOf(const hx::Template* bullet);
  void ShowRenderers(hx::GameObject& bullet, bool shown);
  void List();

  std::vector<FreeList> _lists;
  std::vector<hx::MeshRenderer*> _renderers;  // scratch
  bool _listed = false;
};

}  // namespace hexpress
