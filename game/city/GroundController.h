// GroundController: sits on the ground object and swaps its texture from a pool, in shuffled
// cycles: within one cycle every texture of the pool shows once, and while the pool holds two
// different textures the same one never shows twice in a row (the texture on the ground is
// skipped at the start of a fresh cycle, and comes later in it). The first texture goes on
// when the scene starts; the cheat panel's change-ground button asks for the next one.
// Each city's tiles have a controller of their own: besides its own renderer (if any) it
// dresses every GroundSurface beneath it (the grass tiles) in the same texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/city/GroundSurface.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/GameElement.h"

namespace hx {
class Texture;
}

namespace hexpress {

class GroundController : public GameElement, public GroundTextureSwitch {
  HX_TYPE(GroundController, GameElement)

 public:
  std::vector<std::string> textures;  // the pool: images under the content root

  // Appends the whole pool, in pool order, to the queue, then shuffles the queue
  // (a forward Fisher-Yates shuffle).
  void AddTextures();
  // The texture to show next, made current; the current one when nothing else is queued.
  const std::shared_ptr<hx::Texture>& Texture();
  // Puts the next texture on the ground's renderer (its own material, so only this object)
  // and on the grass tiles beneath it.
  void ChangeTexture() override;

  // The pool as loaded (tests give textures made in memory through SetPool).
  void SetPool(std::vector<std::shared_ptr<hx::Texture>> pool) { _pool = std::move(pool); }
  const std::vector<std::shared_ptr<hx::Texture>>& Queue() const { return _textures; }
  const std::shared_ptr<hx::Texture>& Current() const { return _current; }

  void Awake() override;
  void Start() override;

  static void Describe(auto& t) { t.Field("textures", &GroundController::textures); }

 private:
  std::vector<std::shared_ptr<hx::Texture>> _pool;      // `textures`, loaded
  std::vector<std::shared_ptr<hx::Texture>> _textures;  // this cycle's textures not yet shown
  std::shared_ptr<hx::Texture> _current;                // on the ground now
  std::vector<hx::Ref<GroundSurface>> surfaces_;        // the grass tiles beneath, found at Awake
};

}  // namespace hexpress
