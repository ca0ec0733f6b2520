// CurrencyPill: measuring the number and fitting the pill.
#include "game/ui/CurrencyPill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace hexpress {

CurrencyPill::Fit CurrencyPill::FitFor(float textWidth) const {
  const float room = std::max(maxWidth - iconSpace - endSpace, 1.0f);
  const float w = std::max(textWidth, 0.0f);
  if (w <= room) return {std::clamp(iconSpace + w + endSpace, minWidth, maxWidth), fontSize};
  return {maxWidth, fontSize * room / w};
}

float CurrencyPill::Measure(const std::string& s) {
  hx::Label* label = text.Get();
  if (!label) return 0;
  hx::Font* font = label->font.empty() ? hx::Font::Default() : hx::Font::FromContent(label->font);
  if (!font) return 0;
  // Laid out once on a scratch layout at the base size: the label's own layout stays as drawn.
  static hx::TextLayout scratch;
  const hx::TextStyle style{fontSize, hx::Alignment::Left, false, 1};
  scratch.Build(s, *font, font->MeasuringBucket(), label->spriteSet, style, hx::Rect{{0, 0}, {1e6f, fontSize * 2}});
  return scratch.bounds().size.x;
}

hx::RectTransform* CurrencyPill::PillRect() {
  if (hx::RectTransform* r = pill.Get()) return r;
  return GetComponent<hx::RectTransform>();
}

void CurrencyPill::Refit() {
  hx::Label* label = text.Get();
  hx::RectTransform* rect = PillRect();
  if (!label || !rect) return;
  _fitted = label->text;
  _fittedOnce = true;
  const Fit fit = FitFor(Measure(label->text));
  rect->sizeDelta.x = fit.width;
  label->fontSize = fit.fontSize;
  if (auto* area = label->GetComponent<hx::RectTransform>()) {
    // The number's area: from the icon's space to the end space, across the whole height.
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    area->sizeDelta = {-(iconSpace + endSpace), 0};
    area->SetAnchoredPosition({(iconSpace - endSpace) / 2, 0});
  }
}

void CurrencyPill::Start() { Refit(); }

void CurrencyPill::Update() {
  const hx::Label* label = text.Get();
  if (label && (!_fittedOnce || label->text != _fitted)) Refit();
}

void RegisterCurrencyPillTypes() { hx::TypeRegistry::Register<CurrencyPill>(); }

}  // namespace hexpress
