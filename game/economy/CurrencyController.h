// CurrencyController: the component of a flying currency piece. The piece is worth one unit
// of its currency, credited when the piece is destroyed, whatever destroyed it (the courier
// touching it, or its life running out), by telling the game controller.
#pragma once

#include "game/core/CurrencyModel.h"
#include "game/core/GameElement.h"
#include "game/core/ModelRef.h"

namespace hexpress {

class CurrencyController : public GameElement {
  HX_TYPE(CurrencyController, GameElement)

 public:
  // The currency this piece is worth one unit of; the derived classes bind it on enable.
  // Empty when the piece has none, and once the game model is gone.
  CurrencyModel* GetCurrencyModel() const { return currencyModel.Get(); }
  void SetCurrencyModel(ModelRef<CurrencyModel> model) { currencyModel = model; }

  // Credits this piece's unit through the game controller, once: the first call counts,
  // later ones (the piece's own destruction after a teardown credited it) do nothing.
  void Credit();
  bool Credited() const { return _credited; }

  void OnDestroy() override;

 protected:
  ModelRef<CurrencyModel> currencyModel;

 private:
  bool _credited = false;  // not scene data: a copy of a piece is a new, uncredited piece
};

}  // namespace hexpress
