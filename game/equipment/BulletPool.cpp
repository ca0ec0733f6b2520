// BulletPool: taking and returning bullets.
#include "game/equipment/BulletPool.h"

#include "engine/core/Api.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/equipment/BulletFlight.h"

namespace hexpress {

namespace {
// Every pool from its Awake (or its making by Of) until it is deleted: a pool being destroyed is passed over by
// Of, and one deleted without callbacks (its scene torn down) leaves with its destructor.
std::vector<BulletPool*>& AwakePools() {
  static std::vector<BulletPool*> pools;
  return pools;
}
}  // namespace

void BulletPool::Awake() { List(); }

void BulletPool::List() {
  if (_listed) return;
  _listed = true;
  AwakePools().push_back(this);
}

BulletPool::~BulletPool() {
  if (_listed) std::erase(AwakePools(), this);
}

BulletPool* BulletPool::Of(hx::Scene& scene) {
  for (BulletPool* pool : AwakePools())
    if (!pool->destroying() && &pool->gameObject().scene() == &scene) return pool;
  // Listed at once, also when a batch open around this call holds its Awake back.
  auto* made = scene.CreateObject("Bullet pool")->AddComponent<BulletPool>();
  made->List();
  return made;
}

BulletPool::FreeList& BulletPool::ListOf(const hx::Template* bullet) {
  for (FreeList& list : _lists)
    if (list.bullet == bullet) return list;
  _lists.push_back({bullet, {}});
  return _lists.back();
}

hx::GameObject* BulletPool::Take(const hx::Template* bullet, hx::Vec3 position, hx::Quat rotation) {
  std::vector<hx::Ref<hx::GameObject>>& free = ListOf(bullet).free;
  while (!free.empty()) {
    hx::GameObject* kept = free.back().Get();
    free.pop_back();
    if (!kept || kept->destroying()) continue;  // gone with something else meanwhile
    kept->transform().SetPositionAndRotation(position, rotation);
    ShowRenderers(*kept, true);
    return kept;
  }
  hx::GameObject* made = hx::Instantiate(bullet, position, rotation);
  if (made) {
    // Room for every bullet made to come back, and for its renderers in the scratch list,
    // taken now, in a frame that builds anyway: a return then never grows a list.
    // (Looked up again: building may have added a list.)
    FreeList& kept = ListOf(bullet);
    kept.free.reserve(++kept.made);
    _renderers.clear();
    made->GetComponentsInChildren(_renderers, true);
  }
  return made;
}

void BulletPool::Return(BulletFlight& bullet) {
  hx::GameObject& object = bullet.gameObject();
  object.transform().SetPosition(kKeptAt);
  ShowRenderers(object, false);
  ListOf(bullet.GetTemplate()).free.emplace_back(&object);
}

void BulletPool::ShowRenderers(hx::GameObject& bullet, bool shown) {
  _renderers.clear();
  bullet.GetComponentsInChildren(_renderers, true);
  for (hx::MeshRenderer* renderer : _renderers) renderer->SetEnabled(shown);
}

size_t BulletPool::FreeCount() const {
  size_t n = 0;
  for (const FreeList& list : _lists) n += list.free.size();
  return n;
}

}  // namespace hexpress
