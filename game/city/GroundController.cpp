// GroundController: the shuffled texture queue and the ground's renderer.
#include "game/city/GroundController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/GroundSurface.h"

namespace hexpress {

void GroundController::Awake() {
  _pool.clear();
  _pool.reserve(textures.size());
  for (const std::string& path : textures) {
    std::shared_ptr<hx::Texture> texture = hx::Assets::LoadTexture(path);
    // A missing image is reported by the loader; the pool goes on without it.
    if (texture) _pool.push_back(std::move(texture));
  }
  // Inactive tiles are collected too, so a tile hidden now is still dressed by later changes.
  std::vector<GroundSurface*> found;
  gameObject().GetComponentsInChildren<GroundSurface>(found, true);
  surfaces_.assign(found.begin(), found.end());
}

void GroundController::Start() {
  AddTextures();
  ChangeTexture();
}

void GroundController::AddTextures() {
  _textures.insert(_textures.end(), _pool.begin(), _pool.end());
  const int n = static_cast<int>(_textures.size());
  for (int i = 0; i < n; ++i) {
    // Picks from i to n - 1, so an entry may stay in place; the upper bound must be excluded or
    // the swap would run past the end.
    const int j = hx::Random::Range(i, n);
    std::swap(_textures[static_cast<size_t>(i)], _textures[static_cast<size_t>(j)]);
  }
}

// Takes the first queued texture that differs from the current one. With B on the ground and B, A
// queued, A is taken and B stays for the next call. If nothing differs, as with a pool of one, the
// current texture is returned again.
const std::shared_ptr<hx::Texture>& GroundController::Texture() {
  for (auto it = _textures.begin(); it != _textures.end(); ++it) {
    if (*it == _current) continue;
    _current = *it;
    _textures.erase(it);
    // Refilled as soon as it runs empty, so the next call has a queue to search. The erase and the
    // refill both invalidate the iterator, hence the break.
    if (_textures.empty()) AddTextures();
    break;
  }
  return _current;
}

void GroundController::ChangeTexture() {
  const std::shared_ptr<hx::Texture>& next = Texture();
  auto* renderer = GetComponent<hx::MeshRenderer>();
  if (!renderer && surfaces_.empty()) {
    hx::LogError("GroundController. " + gameObject().name() + " has no renderer to draw the ground.");
    return;
  }
  if (renderer) renderer->SetTexture(next);
  // An empty pool leaves the tiles in their authored colour.
  if (!next) return;
  for (const hx::Ref<GroundSurface>& surface : surfaces_) {
    auto* tile = surface ? surface->GetComponent<hx::MeshRenderer>() : nullptr;
    if (!tile) continue;
    tile->SetTexture(next);
    // Each tile keeps its own tint over the shared texture.
    tile->SetColor(surface->tint);
  }
}

}  // namespace hexpress
