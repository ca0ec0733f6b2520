// The icon drawings. Every icon is drawn on a 128-pixel cell in pixel coordinates (origin
// top-left, y down): bright fills, an outline in a darker shade of the same colour, and a
// soft highlight, the look of a casual phone game. Nothing comes closer than four pixels to
// a cell's edge, so filtering a small icon never picks up its neighbour. The order of
// kIcons is the index order and must only ever grow at the end.
#include "engine/ui/BuiltinIcons.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/IconPainter.h"

namespace hx {

namespace {

using P = IconPainter;
using V = Vec2;

// Also the amount by which multi-part icons grow their joined silhouette. It counts against the
// four-pixel margin: the carton's lid starts at x 13, so its outline reaches x 8.
constexpr float kLine = 5;  // outline width at 128 pixels

// A white sheen on the upper-left of a shape: the shape's inside intersected with an
// offset copy of itself, so the sheen follows any outline.
void Sheen(P& p, const P::Shape& shape, float alpha = 0.35f) {
  // Shapes are functions of a point, negative inside. The inset of 7 keeps the sheen off the
  // outline.
  P::Shape inner = P::Grow(shape, -7);
  // Sampling at q - (6, 9) moves the copy 6 pixels right and 9 down. Subtracting it leaves a strip
  // where the inset shape pokes out: along a flat top edge the inset starts 7 pixels in and the
  // copy 9, so 2 pixels shine, while a straight left edge (7 against 6) gets none.
  P::Shape shifted = [shape](V q) { return shape(q - V(6, 9)); };
  p.Fill(P::Subtract(inner, shifted), Rgb(0xFFFFFF, alpha));
}

// Later fills cover earlier ones, here and in the other icons, so the order of calls is the
// stacking order. The discs of radius 41 and 37 leave a 4-pixel darker rim around the coin's face.
void Cash(P& p) {
  const V c(64, 64);
  p.FillOutlined(P::Circle(c, 52), Rgb(0xFFC21A), Rgb(0xB5650A), kLine);
  p.Fill(P::Circle(c, 41), Rgb(0xF5A70F));
  p.Fill(P::Circle(c, 37), Rgb(0xFFCF3A));
  p.FillOutlined(P::Grow(P::Star(c + V(0, 2), 24, 11), 2), Rgb(0xFFE98A), Rgb(0xD8860A), 3);
  p.Fill(P::Capsule(V(32, 48), V(44, 32), 4), Rgb(0xFFFFFF, 0.75f));
}

void Gem(P& p) {
  // The facets share corners such as (44, 54) and (64, 106), so they meet without gaps; move a
  // shared corner in every polygon that uses it. No polygon covers the lower right facet: the base
  // colour shows through there.
  const P::Shape outline = P::Polygon({V(36, 30), V(92, 30), V(114, 54), V(64, 114), V(14, 54)});
  p.FillOutlined(P::Grow(outline, 2), Rgb(0x33CFF0), Rgb(0x1668A8), kLine);
  p.Fill(P::Polygon({V(38, 33), V(90, 33), V(109, 54), V(19, 54)}), Rgb(0x8AF0FF));
  p.Fill(P::Polygon({V(44, 54), V(84, 54), V(64, 106)}), Rgb(0x5FE2FA));
  p.Fill(P::Polygon({V(19, 54), V(44, 54), V(64, 106)}), Rgb(0x22B0E0));
  // Laid over the middle of the full-width top band, which leaves the band's own colour visible as
  // the two side facets.
  p.Fill(P::Polygon({V(52, 33), V(76, 33), V(84, 54), V(44, 54)}), Rgb(0xC8FAFF));
  p.Fill(P::Star(V(34, 44), 9, 2.5f, 4), Rgb(0xFFFFFF, 0.95f));
}

// Draws the parcel for both Box and Delivered. Coordinates are those of the full cell, scaled by
// `s` and then moved by `at`; with (0, -4) and 0.92 the lid's corner (13, 30) lands at about (12,
// 23.6). T handles points only, so corner radii are multiplied by `s` separately, while the
// outline keeps its full width.
void Carton(P& p, V at, float s) {
  auto T = [at, s](float x, float y) { return at + V(x, y) * s; };
  const P::Shape body = P::Box(T(20, 46), T(108, 110), 8 * s);
  const P::Shape lid = P::Box(T(13, 30), T(115, 54), 7 * s);
  // One grown silhouette of all parts goes down first, so the outline runs round the whole and
  // draws no line between lid and body. Cake, House, Shop, Tower, Plane and Pizza do the same.
  p.Fill(P::Grow(P::Union(body, lid), kLine), Rgb(0x8A4F1E));
  p.Fill(body, Rgb(0xE09A55));
  p.Fill(P::Box(T(20, 54), T(108, 62), 0), Rgb(0xC9803F));
  p.Fill(lid, Rgb(0xF2B574));
  // The tape comes after the lid, so it runs unbroken over both lid and body.
  p.Fill(P::Box(T(55, 30), T(73, 110), 2 * s), Rgb(0xF8DDAE));
  p.Fill(P::Box(T(28, 80), T(48, 98), 3 * s), Rgb(0xFFF6E8));
  Sheen(p, lid, 0.3f);
}

void Delivered(P& p) {
  // Shrunk and raised to make room for the badge: the lid now ends near x 106 and the body near y
  // 97, and the badge of radius 24 at (90, 90) reaches 114 on both axes.
  Carton(p, V(0, -4), 0.92f);
  const V c(90, 90);
  p.FillOutlined(P::Circle(c, 24), Rgb(0x3CCB5A), Rgb(0x1B7A33), kLine);
  p.Fill(P::Stroke({V(78, 91), V(87, 100), V(102, 82)}, 5), Rgb(0xFFFFFF));
}

void Box(P& p) { Carton(p, V(0, 0), 1.0f); }

void Envelope(P& p) {
  const P::Shape body = P::Box(V(12, 28), V(116, 100), 12);
  p.FillOutlined(body, Rgb(0xFFFFFF), Rgb(0x3F6DB3), kLine);
  // The fold starts exactly on the body's corner, where the stroke's width would stick out past
  // the rounding, hence the intersection.
  p.Fill(P::Intersect(body, P::Stroke({V(12, 100), V(52, 62)}, 3)), Rgb(0xB9CBEA));
  p.Fill(P::Intersect(body, P::Stroke({V(116, 100), V(76, 62)}, 3)), Rgb(0xB9CBEA));
  const P::Shape flap = P::Intersect(body, P::Grow(P::Polygon({V(14, 30), V(114, 30), V(64, 72)}), 3));
  // The flap's edge line: a copy 3.5 pixels larger in the outline colour, painted under the flap.
  // Clipping it to the body leaves the line visible only where the flap crosses the envelope.
  p.Fill(P::Intersect(body, P::Grow(flap, 3.5f)), Rgb(0x3F6DB3));
  p.Fill(flap, Rgb(0xE6EEFF));
  p.FillOutlined(P::Heart(V(64, 70), 12), Rgb(0xFF4D6D), Rgb(0xA81E3C), 3);
}

void Pizza(P& p) {
  const P::Shape cheese = P::Grow(P::Polygon({V(24, 34), V(104, 34), V(64, 110)}), 5);
  const P::Shape crust = P::Capsule(V(24, 30), V(104, 30), 12);
  p.Fill(P::Grow(P::Union(cheese, crust), kLine), Rgb(0x9A5418));
  p.Fill(cheese, Rgb(0xFFD23F));
  p.Fill(P::Intersect(cheese, P::Circle(V(70, 86), 7)), Rgb(0xFFE680));
  for (V at : {V(48, 52), V(80, 50), V(64, 78)}) p.FillOutlined(P::Circle(at, 9), Rgb(0xE8433A), Rgb(0xA51F1F), 2);
  // Painted after the toppings because they overlap: the crust reaches down to y 42, and the slice
  // at (80, 50) with radius 9 begins at y 41.
  p.Fill(crust, Rgb(0xE39A48));
  p.Fill(P::Capsule(V(30, 26), V(98, 26), 3), Rgb(0xF7C27E));
}

void Cake(P& p) {
  const P::Shape sponge = P::Box(V(22, 58), V(106, 110), 10);
  P::Shape icing = P::Box(V(18, 44), V(110, 68), 11);
  // Circles hung at uneven heights on the icing's lower edge (y 68) become drips ending between y
  // 75 and 78. Joining them to the icing lets the outline and sheen follow them.
  for (V at : {V(32, 68), V(54, 71), V(77, 68), V(97, 70)}) icing = P::Union(icing, P::Circle(at, 7));
  const P::Shape cherry = P::Circle(V(64, 32), 10);
  p.Fill(P::Grow(P::Union(P::Union(sponge, icing), cherry), kLine), Rgb(0x9C4A3A));
  p.Fill(sponge, Rgb(0xFFE3B8));
  p.Fill(P::Intersect(sponge, P::Box(V(10, 84), V(118, 92))), Rgb(0xFF8FB1));
  p.Fill(icing, Rgb(0xFF6F9E));
  Sheen(p, icing, 0.35f);
  // The stalk goes in before the cherry, which hides its lower end; it is left out of the
  // silhouette and so has no outline.
  p.Fill(P::Capsule(V(64, 24), V(73, 11), 2.5f), Rgb(0x4C8A2A));
  p.Fill(cherry, Rgb(0xE8203A));
  p.Fill(P::Circle(V(60, 28), 3), Rgb(0xFFFFFF, 0.7f));
}

void House(P& p) {
  const P::Shape walls = P::Box(V(28, 56), V(100, 112), 5);
  const P::Shape roof = P::Grow(P::Polygon({V(16, 62), V(64, 20), V(112, 62)}), 5);
  const P::Shape chimney = P::Box(V(82, 24), V(98, 50), 2);
  p.Fill(P::Grow(P::Union(P::Union(walls, roof), chimney), kLine), Rgb(0x8C3A2A));
  // First of the fills, so the roof hides the chimney's foot: the foot is at y 50, while the
  // roof's slope passes x 90 at about y 43.
  p.Fill(chimney, Rgb(0xC2544A));
  p.Fill(walls, Rgb(0xFFF1D6));
  p.Fill(roof, Rgb(0xFF5A4E));
  Sheen(p, roof, 0.3f);
  p.FillOutlined(P::Box(V(54, 80), V(74, 112), 7), Rgb(0xC07A40), Rgb(0x8C3A2A), 3);
  for (float x : {36.0f, 80.0f}) p.FillOutlined(P::Box(V(x, 72), V(x + 13, 85), 3), Rgb(0x7FD4FF), Rgb(0x8C3A2A), 3);
}

void Shop(P& p) {
  const P::Shape walls = P::Box(V(20, 52), V(108, 112), 5);
  const P::Shape awning = P::Box(V(12, 30), V(116, 58), 8);
  P::Shape scallops = P::Circle(V(22, 58), 10);
  // Centres at x 22, 43, 64, 85 and 106 with radius 10 span 12 to 116, exactly the awning's width.
  for (int i = 1; i < 5; ++i) scallops = P::Union(scallops, P::Circle(V(22 + 21 * static_cast<float>(i), 58), 10));
  p.Fill(P::Grow(P::Union(P::Union(walls, awning), scallops), kLine), Rgb(0x8A2F3C));
  p.Fill(walls, Rgb(0xFFF7EA));
  const P::Shape canopy = P::Union(awning, scallops);
  p.Fill(canopy, Rgb(0xFF5A5A));
  // Only stripes 0, 2 and 4 are painted; the canopy's red shows between them. They start at x
  // 11.5, 53.5 and 95.5 and are 21 wide, so each is centred on a scallop (22, 64, 106). Changing
  // the scallop spacing means changing this 21 too.
  for (int i = 0; i < 5; i += 2) {
    const float x = 12 + 21 * static_cast<float>(i) - 0.5f;
    p.Fill(P::Intersect(canopy, P::Box(V(x, 20), V(x + 21, 80))), Rgb(0xFFFFFF));
  }
  p.FillOutlined(P::Box(V(30, 76), V(64, 100), 4), Rgb(0x7FD4FF), Rgb(0x8A2F3C), 3);
  p.FillOutlined(P::Box(V(74, 74), V(98, 112), 5), Rgb(0x4D9DE0), Rgb(0x8A2F3C), 3);
}

void Tower(P& p) {
  const P::Shape tall = P::Box(V(40, 22), V(94, 114), 7);
  const P::Shape low = P::Box(V(12, 58), V(46, 114), 6);
  const P::Shape mast = P::Capsule(V(67, 12), V(67, 22), 3);
  p.Fill(P::Grow(P::Union(P::Union(tall, low), mast), kLine), Rgb(0x23428C));
  p.Fill(mast, Rgb(0xFF6B6B));
  p.Fill(low, Rgb(0x9CC3FF));
  // Overlaps the low block from x 40 on, which is why that block's windows stop at x 36.
  p.Fill(tall, Rgb(0x5C9BFF));
  Sheen(p, tall, 0.3f);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) {
      // The window grid spans x 49 to 86 and y 31 to 107.5, inside the tall block's 40 to 94 and
      // 22 to 114.
      const V at(49 + 14 * static_cast<float>(c), 31 + 13.5f * static_cast<float>(r));
      p.Fill(P::Box(at, at + V(9, 9), 2), Rgb(0xE2F2FF));
    }
  for (int r = 0; r < 3; ++r)
    p.Fill(P::Box(V(20, 68 + 14 * static_cast<float>(r)), V(36, 76 + 14 * static_cast<float>(r)), 2), Rgb(0xE2F2FF));
}

void Plane(P& p) {
  const P::Shape body = P::Capsule(V(64, 22), V(64, 104), 10);
  const P::Shape wings = P::Grow(P::Polygon({V(64, 46), V(110, 72), V(110, 80), V(64, 68), V(18, 80), V(18, 72)}), 3);
  const P::Shape tail = P::Grow(P::Polygon({V(64, 90), V(84, 102), V(84, 106), V(64, 101), V(44, 106), V(44, 102)}), 2);
  p.Fill(P::Grow(P::Union(P::Union(body, wings), tail), kLine), Rgb(0x1F5AA8));
  p.Fill(wings, Rgb(0x4DA3FF));
  p.Fill(tail, Rgb(0x4DA3FF));
  // Covers the middle of the wings and tail, so they read as passing behind the fuselage.
  p.Fill(body, Rgb(0xF5F9FF));
  p.Fill(P::Capsule(V(64, 28), V(64, 37), 5), Rgb(0x7FD4FF));
  p.Fill(P::Capsule(V(60, 46), V(60, 92), 2), Rgb(0xFFFFFF));
}

void Star(P& p) {
  const P::Shape s = P::Grow(P::Star(V(64, 68), 52, 23), 4);
  p.FillOutlined(s, Rgb(0xFFD23F), Rgb(0xC27C00), kLine);
  p.Fill(P::Grow(P::Star(V(64, 68), 30, 13), 2), Rgb(0xFFE57A));
  Sheen(p, s, 0.4f);
}

void Clock(P& p) {
  const V c(64, 64);
  p.FillOutlined(P::Circle(c, 52), Rgb(0x4D9DE0), Rgb(0x1F5AA8), kLine);
  p.Fill(P::Circle(c, 41), Rgb(0xFFFFFF));
  for (int i = 0; i < 4; ++i) {
    const float a = math::kPi * 0.5f * static_cast<float>(i);
    // With y pointing down, (sin a, -cos a) starts at the top and goes clockwise: i = 0 gives (0,
    // -1), i = 1 gives (1, 0).
    const V dir(std::sin(a), -std::cos(a));
    p.Fill(P::Capsule(c + dir * 31.0f, c + dir * 35.0f, 3), Rgb(0x9DB8DA));
  }
  p.Fill(P::Capsule(c, c + V(0, -27), 4.5f), Rgb(0x25406B));
  p.Fill(P::Capsule(c, c + V(19, 10), 4.5f), Rgb(0xFF5A4E));
  p.Fill(P::Circle(c, 6), Rgb(0x25406B));
}

void Lock(P& p) {
  // The lambda is a half-plane, negative above y 52, so the intersection keeps the ring's upper
  // half. The straight legs continue it at x 39 and 89, which is 64 minus and plus the ring's
  // radius of 25.
  const P::Shape arch = P::Intersect(P::Ring(V(64, 52), 25, 6), [](V q) { return q.y - 52; });
  const P::Shape shackle =
      P::Union(arch, P::Union(P::Capsule(V(39, 52), V(39, 66), 6), P::Capsule(V(89, 52), V(89, 66), 6)));
  const P::Shape body = P::Box(V(22, 60), V(106, 116), 13);
  p.FillOutlined(shackle, Rgb(0xC3CCDA), Rgb(0x56627A), kLine);
  // Painted after the shackle to hide its feet, which run on below the body's top edge at y 60.
  p.FillOutlined(body, Rgb(0xFFC233), Rgb(0xA86B00), kLine);
  Sheen(p, body, 0.35f);
  p.Fill(P::Union(P::Circle(V(64, 82), 8), P::Polygon({V(58, 84), V(70, 84), V(68, 101), V(60, 101)})), Rgb(0x8A5500));
}

void Check(P& p) {
  const P::Shape disc = P::Circle(V(64, 64), 52);
  p.FillOutlined(disc, Rgb(0x3CCB5A), Rgb(0x1B7A33), kLine);
  Sheen(p, disc, 0.3f);
  p.Fill(P::Stroke({V(38, 66), V(56, 84), V(92, 46)}, 9), Rgb(0xFFFFFF));
}

void Upgrade(P& p) {
  const P::Shape arrow =
      P::Grow(P::Polygon({V(64, 16), V(108, 60), V(84, 60), V(84, 110), V(44, 110), V(44, 60), V(20, 60)}), 4);
  p.FillOutlined(arrow, Rgb(0x5CD65C), Rgb(0x23802E), kLine);
  Sheen(p, arrow, 0.4f);
}

void Bolt(P& p) {
  const P::Shape bolt =
      P::Grow(P::Polygon({V(76, 14), V(30, 70), V(60, 70), V(50, 114), V(100, 54), V(70, 54), V(84, 14)}), 3);
  p.FillOutlined(bolt, Rgb(0xFFD23F), Rgb(0xC26A00), kLine);
  Sheen(p, bolt, 0.45f);
}

// The plain shapes are pure white so a colour tints them to anything.
void PanelShape(P& p) { p.Fill(P::Box(V(4, 4), V(124, 124), 48), Rgb(0xFFFFFF)); }
// Radius 60 around 64 spans 4 to 124, the full extent the four-pixel margin allows.
void DiscShape(P& p) { p.Fill(P::Circle(V(64, 64), 60), Rgb(0xFFFFFF)); }
// The box stops 20 pixels from the cell's edge, leaving room for the 16-pixel softness plus the
// margin.
void ShadowShape(P& p) { p.FillSoft(P::Box(V(20, 20), V(108, 108), 32), Rgb(0xFFFFFF), 16); }

// Two beamed quavers, white on a dark outline: the music switch.
void Music(P& p) {
  const P::Shape heads = P::Union(P::Ellipse(V(40, 96), V(17, 13)), P::Ellipse(V(90, 86), V(17, 13)));
  const P::Shape stems = P::Union(P::Box(V(49, 30), V(58, 96)), P::Box(V(99, 20), V(108, 86)));
  const P::Shape beam = P::Polygon({V(49, 26), V(108, 14), V(108, 34), V(49, 46)});
  // A single shape, so the outline has no seams where heads, stems and beam overlap. The stems'
  // tops lie inside the slanted beam.
  const P::Shape note = P::Union(heads, P::Union(stems, beam));
  p.FillOutlined(note, Rgb(0xFFFFFF), Rgb(0x1E2A55), kLine);
}

// A speaker with two sound waves: the sounds switch.
void Sound(P& p) {
  const P::Shape box = P::Box(V(16, 48), V(40, 80), 4);
  const P::Shape cone = P::Polygon({V(36, 48), V(66, 22), V(66, 106), V(36, 80)});
  const P::Shape speaker = P::Grow(P::Union(box, cone), 2);
  // A half-plane that keeps x above 74, cutting the two rings down to arcs clear of the cone,
  // which ends at x 68 once grown.
  const P::Shape right = [](V q) { return 74 - q.x; };
  const P::Shape waves = P::Intersect(P::Union(P::Ring(V(46, 64), 36, 5), P::Ring(V(46, 64), 54, 5)), right);
  p.FillOutlined(P::Union(speaker, waves), Rgb(0xFFFFFF), Rgb(0x1E2A55), kLine);
}

// A red bar from corner to corner, laid over a switch's icon when it is off.
void Off(P& p) { p.FillOutlined(P::Capsule(V(22, 22), V(106, 106), 8), Rgb(0xFF4B4B), Rgb(0xFFFFFF), kLine); }

// A hand pointing up with a tap's three rays above the fingertip: the tutorial's finger.
void Finger(P& p) {
  const P::Shape index = P::Capsule(V(50, 30), V(50, 76), 11);
  P::Shape fist = P::Box(V(38, 62), V(98, 110), 16);
  for (const auto& [a, b, r] : {std::tuple{V(64, 66), V(64, 72), 10.0f}, std::tuple{V(80, 68), V(80, 74), 10.0f},
                                std::tuple{V(93, 72), V(93, 80), 9.0f}})
    fist = P::Union(fist, P::Capsule(a, b, r));
  const P::Shape thumb = P::Capsule(V(40, 92), V(28, 78), 10);
  const P::Shape hand = P::Union(P::Union(index, fist), thumb);
  // The cuff is painted before the hand, which covers its upper part.
  p.FillOutlined(P::Box(V(44, 102), V(96, 116), 5), Rgb(0x4D9DE0), Rgb(0x1F5AA8), kLine);
  p.FillOutlined(hand, Rgb(0xFFD2A8), Rgb(0xB5714A), kLine);
  Sheen(p, hand, 0.3f);
  for (float x : {72.0f, 86.0f}) p.Fill(P::Capsule(V(x, 80), V(x, 88), 2), Rgb(0xD8946A));
  p.Fill(P::Capsule(V(50, 24), V(50, 30), 4), Rgb(0xFFF1E4));  // the nail
  for (const auto& [a, b] :
       {std::pair{V(26, 22), V(33, 28)}, std::pair{V(74, 22), V(67, 28)}, std::pair{V(50, 10), V(50, 14)}})
    p.Fill(P::Capsule(a, b, 3), Rgb(0xFFC21A));
}

// One row per icon: Paint() runs the drawing, and Atlas() and Set() use the name.
struct IconDef {
  const char* name;
  void (*paint)(P&);
  // True gives the sprite a border of kPanelBorder in Atlas(); the others get a zero border.
  bool sliced;
};

// A row's position is its Icon value: Paint() places the cell by it, and Get() and NameOf() look
// it up by it.
constexpr IconDef kIcons[] = {
    {"cash", Cash, false},       {"gem", Gem, false},           {"delivered", Delivered, false},
    {"box", Box, false},         {"envelope", Envelope, false}, {"pizza", Pizza, false},
    {"cake", Cake, false},       {"house", House, false},       {"shop", Shop, false},
    {"tower", Tower, false},     {"plane", Plane, false},       {"star", Star, false},
    {"clock", Clock, false},     {"lock", Lock, false},         {"check", Check, false},
    {"upgrade", Upgrade, false}, {"bolt", Bolt, false},         {"panel", PanelShape, true},
    {"disc", DiscShape, false},  {"shadow", ShadowShape, true}, {"music", Music, false},
    {"sound", Sound, false},     {"off", Off, false},           {"finger", Finger, false},
};
// Compares counts only. Two rows swapped against the enum still compile and show each other's
// picture.
static_assert(std::size(kIcons) == static_cast<size_t>(Icon::Count), "one drawing per icon");

// Division rounded up, so a partly filled last row still counts: 24 icons in 5 columns would give
// (24 + 4) / 5 = 5 rows.
constexpr int Rows() { return (static_cast<int>(Icon::Count) + BuiltinIcons::kColumns - 1) / BuiltinIcons::kColumns; }

}  // namespace

// Fills the atlas row by row and returns it as four bytes per pixel, with its size in `width` and
// `height`. Both Atlas() and WritePng() rely on this layout.
std::vector<uint8_t> BuiltinIcons::Paint(int& width, int& height) {
  width = kColumns * kCell;
  height = Rows() * kCell;
  // Zeroed, so cells after the last icon stay fully transparent. The casts come before the
  // multiplication to keep it out of int arithmetic.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (size_t i = 0; i < std::size(kIcons); ++i) {
    // A fresh cell-sized painter for each icon: drawings use cell coordinates throughout, and only
    // the copy below knows the cell's place in the atlas.
    IconPainter painter(kCell, kCell);
    kIcons[i].paint(painter);
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    painter.CopyInto(rgba, width, col * kCell, row * kCell);
  }
  return rgba;
}

// Null tells Atlas() to paint instead. An unusable or absent path gives null silently; a picture
// of the wrong size is logged first.
std::shared_ptr<Texture> BuiltinIcons::LoadBaked(const std::string& assetPath) {
  const int w = kColumns * kCell, h = Rows() * kCell;
  const ContentRoot& root = AssetDatabase::Default().content();
  std::string key, why;
  // Without a baked atlas the icons are painted, without a word.
  if (!root.Normalize(assetPath, key, why) || !root.Has(key)) return nullptr;
  // Through the one image cache: a sprite naming the same file is the same texture.
  std::shared_ptr<Texture> t = Assets::LoadTexture(key);
  // Atlas() cuts cells at fixed pixel positions, so another size would shift every icon. Size is
  // all that is compared: after a drawing changes, a baked picture of the same size still loads
  // with the old one until it is written again.
  if (t && (t->width() != w || t->height() != h)) {
    LogError("BuiltinIcons: " + root.DisplayPath(key) + " is " + std::to_string(t->width()) + "x" +
             std::to_string(t->height()) + ", not " + std::to_string(w) + "x" + std::to_string(h) +
             "; painting the icons instead");
    return nullptr;
  }
  // May still be null if the load failed; the caller treats that like a missing file.
  return t;
}

const SpriteAtlas& BuiltinIcons::Atlas() {
  // Built on the first call and then shared; initialisation of a function static runs once even
  // with several threads. It is never deleted, so the returned reference stays valid through
  // shutdown.
  static const SpriteAtlas* atlas = [] {
    // The baked atlas is a file read; painting it costs a good part of the first frame.
    std::shared_ptr<Texture> texture = LoadBaked(kBakedPath);
    if (!texture) {
      int w = 0, h = 0;
      std::vector<uint8_t> px = Paint(w, h);
      texture = Texture::FromPixels(w, h, std::move(px));
    }
    auto* a = new SpriteAtlas(kAtlasName, std::move(texture));
    // Must use the same column and row arithmetic as Paint(), and add sprites in table order,
    // since Get() passes the Icon value as the sprite index.
    for (size_t i = 0; i < std::size(kIcons); ++i) {
      const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      const Vec4 border = kIcons[i].sliced ? Vec4(kPanelBorder) : Vec4(0);
      a->Add(kIcons[i].name, col * kCell, row * kCell, kCell, kCell, border);
    }
    return a;
  }();
  return *atlas;
}

const SpriteSet& BuiltinIcons::Set() {
  static const SpriteSet* set = [] {
    auto* s = new SpriteSet();
    s->SetIdentity("BuiltinIcons", "");
    // The same "atlas:name" form that Reference() returns, in table order. Only strings are made
    // here, so this neither loads nor paints the atlas.
    for (const IconDef& d : kIcons) s->sprites.push_back(std::string(kAtlasName) + ":" + d.name);
    return s;
  }();
  return *set;
}

// The first call may pay for loading or painting the whole atlas. The value is not range-checked
// here, unlike in NameOf().
Sprite BuiltinIcons::Get(Icon icon) { return Atlas().Get(static_cast<int>(icon)); }

const char* BuiltinIcons::NameOf(Icon icon) {
  const auto i = static_cast<size_t>(icon);
  // Icon::Count and anything beyond it yield an empty name; a negative value would wrap to a huge
  // size_t and fail the same test.
  return i < std::size(kIcons) ? kIcons[i].name : "";
}

// For an icon out of range nothing follows the colon.
std::string BuiltinIcons::Reference(Icon icon) { return std::string(kAtlasName) + ":" + NameOf(icon); }

bool BuiltinIcons::WritePng(const std::string& path) {
  int w = 0, h = 0;
  // Painted afresh rather than taken from Atlas(), so the file shows the current drawings even
  // when a baked atlas is in use.
  std::vector<uint8_t> px = Paint(w, h);
  // The last argument is the row stride in bytes, four per pixel. The call returns 0 on failure.
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    LogError("BuiltinIcons: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace hx
