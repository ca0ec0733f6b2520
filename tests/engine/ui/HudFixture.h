// A fixture HUD in the game's style, built in code: a top bar of currency pills, a
// delivery timer, a strip of parcel cards and a big delivery button over a stand-in for
// the city. The screenshot test draws it and checks pixels where things are laid out.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace hx::test {

// Handles to the few elements a test inspects. The pointers do not own anything: the components
// belong to objects in the scene given to BuildHud, so use them only while those objects exist.
struct Hud {
  Image* cashIcon = nullptr;
  Label* cashLabel = nullptr;
  Image* deliverButton = nullptr;
  Label* deliverLabel = nullptr;
  Label* rewardLabel = nullptr;
};

// Both anchors sit on one point, so size is the element's full size whatever the parent measures,
// and pos runs from that point of the parent to the element's pivot.
inline RectTransform* HudElement(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pivot,
                                 Vec2 pos, Vec2 size) {
  GameObject* go = scene.CreateObject(name, &parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return rt;
}

// The pivot is the middle, so pos places the image's centre, not a corner.
inline Image* HudImage(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       Icon icon, Color color = Color{}) {
  auto* img = HudElement(scene, name, parent, anchor, {0.5f, 0.5f}, pos, size)->gameObject().AddComponent<Image>();
  img->sprite = BuiltinIcons::Reference(icon);
  img->color = color;
  // These two are stretched to many sizes, so they are nine-sliced to keep their corners. At 2
  // pixels per unit, the panel's 52-pixel border draws 26 units wide.
  if (icon == Icon::Panel || icon == Icon::Shadow) {
    img->sliced = true;
    img->pixelsPerUnit = 2;
  }
  return img;
}

// No sprite is set, which leaves a plain rectangle of the colour.
inline Image* HudFlat(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      Color color) {
  auto* img = HudElement(scene, name, parent, anchor, {0.5f, 0.5f}, pos, size)->gameObject().AddComponent<Image>();
  img->color = color;
  return img;
}

// pos and size describe the text's box by its centre; alignment then places the text within that
// box.
inline Label* HudLabel(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& text, float fontSize, Alignment alignment, Color color) {
  auto* l = HudElement(scene, name, parent, anchor, {0.5f, 0.5f}, pos, size)->gameObject().AddComponent<Label>();
  l->text = text;
  l->fontSize = fontSize;
  l->alignment = alignment;
  l->color = color;
  return l;
}

// Creation order matters: later siblings lie over earlier ones, so backdrops and shadows are made
// before what covers them. Positions are only settled by layout, so run a frame before reading any
// world rectangle.
inline Hud BuildHud(Scene& scene) {
  Hud hud;
  const Color navy = Rgb(0x1C2550, 0.88f), white = Rgb(0xFFFFFF);
  GameObject* root = scene.CreateObject("Hud");
  root->AddComponent<Canvas>();
  Transform& canvas = root->transform();
  // The city's place: a sky-to-grass backdrop, since this test draws no 3D scene.
  HudFlat(scene, "Sky", canvas, {0.5f, 1}, {0, -640}, {1080, 1280}, Rgb(0x8FD8FF));
  // Ground covers the bottom 640 units and the sky the top 1280, so they meet exactly on a canvas
  // 1920 units high.
  HudFlat(scene, "Ground", canvas, {0.5f, 0}, {0, 320}, {1080, 640}, Rgb(0x7BD36B));

  // Top bar: cash, gems, deliveries.
  RectTransform* bar = HudElement(scene, "TopBar", canvas, {0.5f, 1}, {0.5f, 1}, {0, -48}, {1040, 120});
  auto* row = bar->gameObject().AddComponent<HorizontalLayout>();
  // Pills of 400, 260 and 260 with two gaps take 968 of the bar's 1040 units.
  row->spacing = 24;
  row->childAlignment = Alignment::Center;
  struct Pill {
    Icon icon;
    const char* text;
    float width;
  };
  for (const Pill& p :
       {Pill{Icon::Cash, "12,450", 400}, Pill{Icon::Gem, "85", 260}, Pill{Icon::Delivered, "37", 260}}) {
    // The zero position is a placeholder, since the row places its children.
    Image* pill = HudImage(scene, std::string("Pill-") + BuiltinIcons::NameOf(p.icon), bar->transform(), {0, 0}, {0, 0},
                           {p.width, 104}, Icon::Panel, navy);
    // Replaces the 2 set by HudImage: the border is now 52 units, and two of them fill the height
    // of 104.
    pill->pixelsPerUnit = 1;  // corners of half the height: a pill
    Image* icon = HudImage(scene, "Icon", pill->transform(), {0, 0.5f}, {58, 0}, {100, 100}, p.icon);
    // The box starts 10 units past the icon, which ends at 108, and stops 18 short of the pill's
    // end. For the 400 pill it is 264 wide, centred at 250, spanning 118 to 382.
    Label* l = HudLabel(scene, "Amount", pill->transform(), {0, 0.5f}, {118 + (p.width - 136) / 2, 2},
                        {p.width - 136, 90}, p.text, 58, Alignment::Center, white);
    l->shadow = true;
    if (p.icon == Icon::Cash) hud.cashIcon = icon, hud.cashLabel = l;
  }

  // The delivery timer under the bar, a radial fill round a clock.
  Image* dial = HudImage(scene, "TimerBack", canvas, {1, 1}, {-110, -260}, {150, 150}, Icon::Disc, navy);
  // 128 inside 150 leaves an 11-unit navy rim.
  Image* fill =
      HudImage(scene, "TimerFill", dial->transform(), {0.5f, 0.5f}, {0, 0}, {128, 128}, Icon::Disc, Rgb(0xFFC233));
  fill->fillMethod = FillMethod::Radial360;
  fill->fillOrigin = FillOrigin::Top;
  fill->SetFillAmount(0.7f);
  HudImage(scene, "Clock", dial->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}, Icon::Clock);
  HudLabel(scene, "TimerText", dial->transform(), {0.5f, 0}, {0, -40}, {200, 60}, "0:42", 48, Alignment::Center, white)
      ->shadow = true;

  // Parcel cards waiting for a courier.
  RectTransform* strip = HudElement(scene, "Orders", canvas, {0.5f, 0}, {0.5f, 0}, {0, 420}, {1040, 300});
  auto* cards = strip->gameObject().AddComponent<HorizontalLayout>();
  cards->spacing = 24;
  cards->childAlignment = Alignment::Center;
  const Icon parcels[] = {Icon::Box, Icon::Envelope, Icon::Pizza, Icon::Cake};
  // Matched to parcels by index, so both arrays and the loop's bound must agree. The tag numbers
  // are icon indices: 0 is cash, 1 is gem.
  const char* rewards[] = {"+25 <sprite=0>", "+10 <sprite=0>", "+40 <sprite=0>", "+2 <sprite=1>"};
  for (int i = 0; i < 4; ++i) {
    // A slot per card, so the shadow can sit under the card and the row places both.
    RectTransform* slot = HudElement(scene, "Slot", strip->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {230, 280});
    HudImage(scene, "CardShadow", slot->transform(), {0.5f, 0.5f}, {6, -10}, {246, 296}, Icon::Shadow,
             Rgb(0x1C2550, 0.35f));
    Image* card = HudImage(scene, "Card", slot->transform(), {0.5f, 0.5f}, {0, 0}, {230, 280}, Icon::Panel, white);
    card->gameObject().AddComponent<Button>();
    HudImage(scene, "Parcel", card->transform(), {0.5f, 1}, {0, -95}, {150, 150}, parcels[i]);
    Label* l = HudLabel(scene, "Reward", card->transform(), {0.5f, 0}, {0, 50}, {220, 70}, rewards[i], 46,
                        Alignment::Center, Rgb(0x1C2550));
    if (i == 0) hud.rewardLabel = l;
  }

  // The big button.
  HudImage(scene, "ButtonShadow", canvas, {0.5f, 0}, {6, 168}, {640, 170}, Icon::Shadow, Rgb(0x1C2550, 0.4f));
  hud.deliverButton = HudImage(scene, "Deliver", canvas, {0.5f, 0}, {0, 180}, {620, 150}, Icon::Panel, Rgb(0xFF8A1F));
  hud.deliverButton->gameObject().AddComponent<Button>();
  // Spans 10 to 58 units below the button's top, clear of the centre line at 75 where the
  // screenshot test samples plain orange.
  HudImage(scene, "Shine", hud.deliverButton->transform(), {0.5f, 1}, {0, -34}, {580, 48}, Icon::Panel,
           Rgb(0xFFFFFF, 0.25f));
  hud.deliverLabel = HudLabel(scene, "DeliverText", hud.deliverButton->transform(), {0.5f, 0.5f}, {0, 0}, {600, 120},
                              "DELIVER!", 72, Alignment::Center, white);
  hud.deliverLabel->shadow = true;
  hud.deliverLabel->shadowOffset = {0, -6};
  return hud;
}

}  // namespace hx::test
