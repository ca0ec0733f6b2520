// DeliveryRewards: the show that makes a delivery feel paid. When a parcel lands at its
// receiver, a burst of confetti and a bright ring go up over the receiver and a "+N" (the
// coins the delivery pays, with the coin icon) pops up and rises there; when a gem is
// collected, a sparkle bursts round the courier (its chime is the sounds' part). At each
// pickup the courier squashes and springs back (its DoAnimations). A bought building gets a
// dust burst with confetti (CelebrateBuilding) as its skins pop.
//
// The effects are particle templates made once on the first frame under this object and
// reused for every burst (EmitAt), and the floating texts are a small pool of HUD labels,
// so a delivery allocates nothing. Handlers are added on the first frame and removed on
// destruction. Any template may be left out; its effect is then skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameController.h"
#include "game/core/GameElement.h"
#include "game/ui/FloatingText.h"

namespace hexpress {

class CurrencyModel;
class DoAnimations;
class ParcelModel;

class DeliveryRewards : public GameElement {
  HX_TYPE(DeliveryRewards, GameElement)

 public:
  const hx::Template* confettiTemplate = nullptr;  // a ParticleSystem at its root
  const hx::Template* ringTemplate = nullptr;
  const hx::Template* sparkleTemplate = nullptr;
  const hx::Template* dustTemplate = nullptr;
  const hx::Template* floatingTextTemplate = nullptr;  // a Label with a FloatingText
  hx::Ref<hx::GameObject> textCanvas;                  // the HUD canvas the texts live under
  int32_t floatingTexts = 4;                           // deliveries whose texts can show at once
  int32_t confettiCount = 48;
  int32_t sparkleCount = 16;
  int32_t dustCount = 28;
  float burstHeight = 2.2f;  // world units over the receiver's feet
  float textHeight = 3.0f;
  bool squashOnPickup = true;

  static void Describe(auto& t) {
    t.Field("confettiTemplate", &DeliveryRewards::confettiTemplate);
    t.Field("ringTemplate", &DeliveryRewards::ringTemplate);
    t.Field("sparkleTemplate", &DeliveryRewards::sparkleTemplate);
    t.Field("dustTemplate", &DeliveryRewards::dustTemplate);
    t.Field("floatingTextTemplate", &DeliveryRewards::floatingTextTemplate);
    t.Field("textCanvas", &DeliveryRewards::textCanvas);
    t.Field("floatingTexts", &DeliveryRewards::floatingTexts);
    t.Field("confettiCount", &DeliveryRewards::confettiCount);
    t.Field("sparkleCount", &DeliveryRewards::sparkleCount);
    t.Field("dustCount", &DeliveryRewards::dustCount);
    t.Field("burstHeight", &DeliveryRewards::burstHeight);
    t.Field("textHeight", &DeliveryRewards::textHeight);
    t.Field("squashOnPickup", &DeliveryRewards::squashOnPickup);
  }

  // The text a delivery paying `coins` shows: "+3" and the cash icon.
  std::string PayText(int32_t coins) const;
  // Confetti, the ring and the "+N" over a receiver standing at `position` (its feet).
  void CelebrateDelivery(int32_t coins, hx::Vec3 position);
  // The sparkle round a courier standing at `position` that has just collected a gem.
  void CelebrateGem(hx::Vec3 position);
  // Dust and confetti round a building that has just been bought, at its feet.
  void CelebrateBuilding(hx::Vec3 position);

  hx::ParticleSystem* Confetti() const { return _confetti.Get(); }
  hx::ParticleSystem* Ring() const { return _ring.Get(); }
  hx::ParticleSystem* Sparkle() const { return _sparkle.Get(); }
  hx::ParticleSystem* Dust() const { return _dust.Get(); }
  const std::vector<hx::Ref<FloatingText>>& Texts() const { return _texts; }

  void Start() override;

 private:
  void OnParcelDelivered(ParcelModel* parcel, hx::Vec3 position);
  void OnCurrencyDestroyed(CurrencyModel* currencyModel);
  void OnPlayerGetParcel(const ParcelConfig* parcelConfig);
  void ListenToBuildings(const hx::GameObject& under);
  hx::ParticleSystem* MakeEffect(const hx::Template* effect);
  FloatingText* NextText();

  hx::Ref<hx::ParticleSystem> _confetti, _ring, _sparkle, _dust;
  std::vector<hx::Ref<FloatingText>> _texts;
  hx::Ref<DoAnimations> _courierSquash;
  bool _squashing = false;  // the pickup's squash runs and springs back when it ends
  size_t _nextText = 0;
  std::string _text;  // built in place, so a delivery's text re-uses its buffer
};

// Registers the rewards' components for scene data.
void RegisterRewardTypes();

}  // namespace hexpress
