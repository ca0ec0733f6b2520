// BalanceView: the three HUD counters (cash, gems, delivered parcels), each a number label
// and an icon label. When an amount changes the number counts from the old value to the
// new one in a quarter of a second, pulsing with each step.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/GameElement.h"

namespace hexpress {

class BalanceModel;
class GameModel;

class BalanceView : public GameElement {
  HX_TYPE(BalanceView, GameElement)

 public:
  // The scene's balance model; nullptr without a context.
  BalanceModel* GetBalanceModel() const;

  void OnCashChange(uint64_t prevValue, uint64_t newValue);
  void OnGemChange(uint64_t prevValue, uint64_t newValue);
  void OnParcelsDeliveredChange(uint64_t prevValue, uint64_t newValue);

  // The compact amount into `text`, then a pulse of the number and of the icon.
  void SetText(hx::Label* text, hx::Label* icon, uint64_t value);
  void SetIcon(hx::Label* text, int32_t id);
  // Counts `text` from prevValue to newValue over 0.25 s, ending on the exact new value.
  hx::Routine CountTo(hx::Ref<hx::Label> text, hx::Ref<hx::Label> iconText, uint64_t prevValue, uint64_t newValue);

  void Awake() override;
  void Start() override;

  static void Describe(auto& t) {
    t.Field("_cashIconText", &BalanceView::_cashIconText);
    t.Field("_cashText", &BalanceView::_cashText);
    t.Field("_gemIconText", &BalanceView::_gemIconText);
    t.Field("_gemText", &BalanceView::_gemText);
    t.Field("_parcelsDeliveredIconText", &BalanceView::_parcelsDeliveredIconText);
    t.Field("_parcelsDeliveredText", &BalanceView::_parcelsDeliveredText);
  }

 private:
  hx::Ref<hx::Label> _cashIconText;
  hx::Ref<hx::Label> _cashText;
  hx::Ref<hx::Label> _gemIconText;
  hx::Ref<hx::Label> _gemText;
  hx::Ref<hx::Label> _parcelsDeliveredIconText;
  hx::Ref<hx::Label> _parcelsDeliveredText;
};

}  // namespace hexpress
