// EffectController: pays a delivery in physical pieces. On the game controller's object, it
// launches coins (and at a milestone a gem) from above the receiver, one every fifth of a
// second, tumbling toward the courier; each piece is collected when the courier touches it
// or when its five seconds run out, and its destruction credits one unit (the piece's own
// currency component does that).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"
#include "game/core/ControllerInterfaces.h"

namespace hexpress {

class BalanceModel;

class EffectController : public hx::Component, public CurrencyEffectLauncher {
  HX_TYPE(EffectController, hx::Component)

 public:
  static constexpr float kPieceInterval = 0.2f;  // seconds between pieces of one run
  static constexpr float kPieceLifetime = 5;     // seconds until an untouched piece is credited
  static constexpr float kImpulse = 10;

  // The aiming object every piece launches from; shared by all runs.
  hx::Ref<hx::GameObject> helper;

  void FireEffect(const CurrencyConfig* _config, int32_t _pieces, hx::Vec3 _effectPosition,
                  hx::Ref<hx::Transform> _objectToLookAt);
  hx::Routine CoroutineInstantiateEffect(const CurrencyConfig* _config, int32_t _pieces, hx::Vec3 _effectPosition,
                                         hx::Ref<hx::Transform> _objectToLookAt) override;
  // Launches one piece from the aiming object; without a template, nullptr (said once per
  // currency) and the piece is credited at once.
  hx::GameObject* SpawnPiece(const CurrencyConfig* _config);
  void TakeUnlaunchedPieces(Unlaunched& out) override;
  // The pieces launched and not yet gone, oldest first (some may have turned empty since the
  // last launch): whoever looks for flying pieces reads them here, not the whole scene.
  const std::vector<hx::Ref<hx::GameObject>>& Pieces() const { return _launched; }

  void Start() override;

 private:
  hx::Transform& Helper();
  // The balance of the game controller on this object, or nullptr.
  BalanceModel* Balance() const;
  static void TellNoTemplate(const CurrencyConfig* config);
  void CreditAtOnce(const CurrencyConfig* config);
  // Counts one launch of `run` off; false once the run's pieces were taken for crediting.
  bool TakeLaunch(uint32_t run);

  // Runs under way and their pieces still to launch, so the scene going can credit them.
  struct Run {
    uint32_t id;
    const CurrencyConfig* config;
    int32_t left;
  };
  std::vector<Run> _runs;
  std::vector<hx::Ref<hx::GameObject>> _launched;
  uint32_t _lastRun = 0;

  enum class Fault { NoTemplate, NoBody };
  bool FirstTold(const CurrencyConfig* config, Fault fault);
  std::vector<std::pair<const CurrencyConfig*, Fault>> _told;
};

}  // namespace hexpress
