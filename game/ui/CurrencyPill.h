// CurrencyPill: a HUD counter's rounded panel that fits its number. The pill grows with the
// text from its narrowest to its widest; a text too long even for the widest (the largest
// compact amounts, "100.000m") is drawn smaller instead, so a number never spills out of
// its pill or into its neighbour. The icon keeps its place at the left end.
//
// It measures the label whenever the text changes, at the label's own font size, and sets
// the pill's width and the label's size; a steady counter costs a string comparison.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/GameElement.h"

namespace hexpress {

class CurrencyPill : public GameElement {
  HX_TYPE(CurrencyPill, GameElement)

 public:
  hx::Ref<hx::Label> text;          // the number
  hx::Ref<hx::RectTransform> pill;  // the panel that grows; empty: this object's rectangle
  float fontSize = 60;              // the number's size while it fits
  float minWidth = 236;             // canvas units
  float maxWidth = 344;
  float iconSpace = 104;  // from the pill's left end to where the number starts
  float endSpace = 22;    // after the number to the pill's right end

  static void Describe(auto& t) {
    t.Field("text", &CurrencyPill::text);
    t.Field("pill", &CurrencyPill::pill);
    t.Field("fontSize", &CurrencyPill::fontSize);
    t.Field("minWidth", &CurrencyPill::minWidth);
    t.Field("maxWidth", &CurrencyPill::maxWidth);
    t.Field("iconSpace", &CurrencyPill::iconSpace);
    t.Field("endSpace", &CurrencyPill::endSpace);
  }

  struct Fit {
    float width;     // of the pill
    float fontSize;  // of the number
  };
  // The pill for a number `textWidth` wide at `fontSize`.
  Fit FitFor(float textWidth) const;
  // The width of `s` at `fontSize` in the label's font, in canvas units.
  float Measure(const std::string& s);
  // Fits the pill to the label's text now.
  void Refit();

  void Start() override;
  void Update() override;

 private:
  hx::RectTransform* PillRect();
  std::string _fitted;  // the text the pill was last fitted to
  bool _fittedOnce = false;
};

// Registers the pill for scene data.
void RegisterCurrencyPillTypes();

}  // namespace hexpress
