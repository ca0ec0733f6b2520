// Labels: text and inline sprites laid out in reading order, sprites sized to the line,
// unknown sprite tags shown as nothing with one error line per text, nine-way alignment,
// line feeds, word wrap, and glyphs baked for the size the label shows at.
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

// A 600x200 label box with its lower-left corner at (100, 300).
struct LabelScene {
  UiBench ui;
  Label* label;
  explicit LabelScene(Vec2 screen = Vec2(1080, 1920)) : ui(screen) {
    RectTransform* rt = ui.Element("Cash", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 300}, {600, 200}});
    label = rt->gameObject().AddComponent<Label>();
    label->fontSize = 50;
  }
  const TextLayout& Layout() {
    ui.Frame();
    return label->Layout(ui.canvas->scale());
  }
};

TEST(Label, TextAndSpritesInReadingOrder) {
  ASSERT_NE(Font::Default(), nullptr) << "install fonts-comfortaa";
  LabelScene s;
  s.label->text = "A<sprite=0>B<sprite name=\"gem\">";
  const TextLayout& l = s.Layout();
  ASSERT_EQ(l.quads().size(), 4u);
  const std::vector<bool> kinds = {l.quads()[0].sprite, l.quads()[1].sprite, l.quads()[2].sprite, l.quads()[3].sprite};
  EXPECT_EQ(kinds, (std::vector<bool>{false, true, false, true}));
  for (size_t i = 1; i < 4; ++i) EXPECT_GE(l.quads()[i].min.x, l.quads()[i - 1].max.x - 1) << "quad " << i;

  const Font& f = *Font::Default();
  const float lineBox = (f.ascent() - f.descent()) * 50;
  const Sprite cash = BuiltinIcons::Get(Icon::Cash), gem = BuiltinIcons::Get(Icon::Gem);
  const TextQuad& coin = l.quads()[1];
  EXPECT_EQ(coin.texture, cash.texture.get());
  ExpectNear(coin.uvMin, cash.uvMin);
  ExpectNear(coin.uvMax, cash.uvMax);
  EXPECT_NEAR(coin.max.y - coin.min.y, lineBox, 1e-3f) << "as tall as the line";
  EXPECT_NEAR(coin.max.x - coin.min.x, lineBox, 1e-3f) << "square icons stay square";
  ExpectNear(l.quads()[3].uvMin, gem.uvMin);
  // The sprite sits on the line: from the descent to the ascent around the glyphs' baseline.
  EXPECT_LT(coin.min.y, l.quads()[0].min.y + 1);
  EXPECT_GT(coin.max.y, l.quads()[0].max.y);
}

TEST(Label, UnknownSpriteShowsNothingAndLogsOncePerText) {
  ASSERT_NE(Font::Default(), nullptr);
  LogCapture log;
  LabelScene s;
  s.label->text = "x<sprite=99>y";
  const TextLayout& l = s.Layout();
  ASSERT_EQ(l.quads().size(), 2u);
  EXPECT_FALSE(l.quads()[0].sprite);
  EXPECT_FALSE(l.quads()[1].sprite);
  const std::string line = "Label Cash: no sprite 99 in sprite set BuiltinIcons (text \"x<sprite=99>y\")";
  EXPECT_EQ(log.Errors(), std::vector<std::string>{line});
  // No gap where the sprite would have been: just "xy".
  LabelScene plain;
  plain.label->text = "xy";
  EXPECT_NEAR(l.bounds().size.x, plain.Layout().bounds().size.x, 1e-3f);

  s.label->fontSize = 60;  // laid out again, same text: no second line
  s.Layout();
  s.ui.Frame();
  EXPECT_EQ(log.Errors().size(), 1u);
  s.label->text = "<sprite=42>";
  s.Layout();
  EXPECT_EQ(log.Errors().size(), 2u) << "a new text is reported again";
}

TEST(Label, SpritesComeFromTheLabelsOwnSet) {
  ASSERT_NE(Font::Default(), nullptr);
  LogCapture log;
  SpriteSet set;
  set.SetIdentity("parcels", "records/parcels.json");
  set.sprites = {BuiltinIcons::Reference(Icon::Pizza), "icons:no-such-icon"};
  LabelScene s;
  s.label->spriteSet = &set;
  s.label->text = "<sprite=0><sprite=1>";
  const TextLayout& l = s.Layout();
  ASSERT_EQ(l.quads().size(), 1u);
  ExpectNear(l.quads()[0].uvMin, BuiltinIcons::Get(Icon::Pizza).uvMin);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"Label Cash: no sprite 1 in sprite set parcels (text \"<sprite=0><sprite=1>\")"});
}

struct AlignCase {
  Alignment alignment;
  int x;  // -1 left edge, 0 centre, 1 right edge
  int y;  // 1 top, 0 middle, -1 bottom
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "alignment " << int(c.alignment); }

class AlignTable : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTable, PutsTheTextWhereTheAlignmentSays) {
  ASSERT_NE(Font::Default(), nullptr);
  const AlignCase& c = GetParam();
  LabelScene s;
  s.label->text = "Deliver!";
  s.label->alignment = c.alignment;
  const Rect b = s.Layout().bounds();
  const Rect box = s.label->GetComponent<RectTransform>()->rect();  // local, from the pivot (lower-left)
  const float tol = 1e-2f;
  const float gotX = c.x < 0 ? b.min.x : c.x == 0 ? b.center().x : b.max().x;
  const float wantX = c.x < 0 ? box.min.x : c.x == 0 ? box.center().x : box.max().x;
  const float gotY = c.y < 0 ? b.min.y : c.y == 0 ? b.center().y : b.max().y;
  const float wantY = c.y < 0 ? box.min.y : c.y == 0 ? box.center().y : box.max().y;
  EXPECT_NEAR(gotX, wantX, tol);
  EXPECT_NEAR(gotY, wantY, tol);
  EXPECT_GT(b.size.x, 100);
  EXPECT_LT(b.size.x, 600);
}

INSTANTIATE_TEST_SUITE_P(Label, AlignTable,
                         ::testing::Values(AlignCase{Alignment::TopLeft, -1, 1}, AlignCase{Alignment::Top, 0, 1},
                                           AlignCase{Alignment::TopRight, 1, 1}, AlignCase{Alignment::Left, -1, 0},
                                           AlignCase{Alignment::Center, 0, 0}, AlignCase{Alignment::Right, 1, 0},
                                           AlignCase{Alignment::BottomLeft, -1, -1},
                                           AlignCase{Alignment::Bottom, 0, -1},
                                           AlignCase{Alignment::BottomRight, 1, -1}));

TEST(Label, LineFeedsStackLinesOneLineHeightApart) {
  ASSERT_NE(Font::Default(), nullptr);
  LabelScene s;
  s.label->text = "Ab\nAb\nAb";
  const TextLayout& l = s.Layout();
  EXPECT_EQ(l.lineCount(), 3u);
  ASSERT_EQ(l.quads().size(), 6u);
  EXPECT_NEAR(l.quads()[0].min.y - l.quads()[2].min.y, l.lineHeight(), 1e-3f);
  EXPECT_NEAR(l.quads()[2].min.y - l.quads()[4].min.y, l.lineHeight(), 1e-3f);
  EXPECT_NEAR(l.quads()[0].min.x, l.quads()[4].min.x, 1e-3f) << "each line starts at the left";
}

TEST(Label, WordWrapBreaksAtSpacesInsideTheBox) {
  ASSERT_NE(Font::Default(), nullptr);
  LabelScene s;
  s.label->text = "Deliver the parcels before the timer runs out";
  const float oneLine = s.Layout().bounds().size.x;
  EXPECT_EQ(s.label->layout().lineCount(), 1u);
  EXPECT_GT(oneLine, 600) << "wider than the box without wrapping";
  s.label->wordWrap = true;
  const TextLayout& l = s.Layout();
  EXPECT_GE(l.lineCount(), 2u);
  for (const TextQuad& q : l.quads()) EXPECT_LE(q.max.x, 600 + 1);
  // Whole words move: the first line ends where a space was.
  EXPECT_LE(l.bounds().size.x, 600);
}

TEST(Label, GlyphsAreBakedForTheSizeOnScreen) {
  ASSERT_NE(Font::Default(), nullptr);
  LabelScene small({540, 960});  // canvas scale 0.5: a 50-unit label shows 25 pixels high
  small.label->text = "7";
  small.ui.Frame();
  const TextLayout& l = small.label->Layout(small.ui.canvas->scale());
  ASSERT_EQ(l.quads().size(), 1u);
  EXPECT_EQ(l.quads()[0].texture, Font::Default()->Bucket(25).atlas.get());
  // Four baked sizes to an octave, at or above the size shown.
  EXPECT_EQ(Font::BucketSizeFor(25), 27);
  EXPECT_EQ(Font::BucketSizeFor(47.2f), 54);
  EXPECT_EQ(Font::BucketSizeFor(90), 91);
  EXPECT_EQ(Font::BucketSizeFor(16), 16);
  EXPECT_EQ(Font::BucketSizeFor(3), 8);
  EXPECT_EQ(Font::BucketSizeFor(900), 256);
}

// ASCII text (all the game's) is drawn from a bucket of the ASCII glyphs alone, half the
// rasterising; text with other characters gets a bucket of every glyph, whose letters lay out
// the same.
TEST(Label, AsciiTextBakesOnlyAsciiGlyphsAndOtherTextGetsThemAll) {
  ASSERT_NE(Font::Default(), nullptr);
  Font& font = *Font::Default();
  const FontBucket& ascii = font.Bucket(40);
  const FontBucket& all = font.Bucket(40, true);
  ASSERT_NE(&ascii, &all);
  EXPECT_FALSE(ascii.beyondAscii);
  EXPECT_EQ(&ascii.Find(0xE9), &ascii.Find('?')) << "not in the ASCII bucket";
  EXPECT_NE(&all.Find(0xE9), &all.Find('?'));
  EXPECT_NE(&all.Find(0x2014), &all.Find('?'));
  EXPECT_LT(ascii.atlas->width() * ascii.atlas->height(), all.atlas->width() * all.atlas->height());
  for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('7')})
    EXPECT_EQ(ascii.Find(cp).advance, all.Find(cp).advance);
  EXPECT_FALSE(Font::NeedsBeyondAscii("Deliver it here! 1,250 <sprite=0>"));
  EXPECT_TRUE(Font::NeedsBeyondAscii("caf\xc3\xa9"));

  LabelScene scene({540, 960});
  for (const char* text : {"cafe", "caf\xc3\xa9", "cafe"}) {
    SCOPED_TRACE(text);
    scene.label->text = text;
    scene.ui.Frame();
    const TextLayout& l = scene.label->Layout(scene.ui.canvas->scale());
    ASSERT_EQ(l.quads().size(), 4u);
    const bool wide = Font::NeedsBeyondAscii(text);
    EXPECT_EQ(l.quads()[0].texture, font.Bucket(25, wide).atlas.get()) << "the bucket for the text as it is now";
  }
}

// A label whose scale animates through every size from 20 to 120 pixels bakes a handful of
// atlases, not one per pixel size, and never draws from glyphs smaller than it shows.
TEST(Label, AnAnimatedScaleBakesAFewBucketsNotOnePerSize) {
  auto font = Font::Load(std::string(HX_SOURCE_DIR) + "/content/fonts/Comfortaa-Bold.ttf");
  ASSERT_NE(font, nullptr);
  for (float px = 20; px <= 120; px += 0.5f) {
    const FontBucket& b = font->Bucket(px);
    ASSERT_GE(b.pixelSize, px);
    ASSERT_LE(b.pixelSize, px * 1.2f);
  }
  EXPECT_LE(font->bucketCount(), 11u);
}

// Text that is only measured (a pill sizing itself to its amount) is laid out with glyph
// metrics at the smallest size and no atlas: nothing is rasterised for it, it measures to
// the bit what a baked bucket of that size measures, and the same as the bucket it will be
// drawn from.
TEST(Label, MeasuringBakesNothingAndMeasuresAsDrawn) {
  auto font = Font::Load(std::string(HX_SOURCE_DIR) + "/content/fonts/Comfortaa-Bold.ttf");
  ASSERT_NE(font, nullptr);
  const FontBucket& measuring = font->MeasuringBucket();
  EXPECT_EQ(measuring.pixelSize, 8);
  EXPECT_EQ(measuring.atlas, nullptr);
  EXPECT_EQ(font->bucketCount(), 0u);
  EXPECT_EQ(&font->MeasuringBucket(), &measuring) << "one, kept";
  for (const char* text : {"7", "1,250", "$ 99,999,999", "Rent for 2min", "Wavy AVA To",
                           "caf\xc3\xa9 \xe2\x80\x94 \xe2\x82\xac"
                           "5"}) {
    SCOPED_TRACE(text);
    const TextStyle style{64, Alignment::Left, false, 1};
    const Rect box{{0, 0}, {1e6f, 128}};
    TextLayout measured, shown, small;
    const bool wide = Font::NeedsBeyondAscii(text);
    const FontBucket& drawn = font->Bucket(54, wide);
    const FontBucket& baked8 = font->Bucket(8, true);
    measured.Build(text, *font, measuring, nullptr, style, box);
    shown.Build(text, *font, drawn, nullptr, style, box);
    small.Build(text, *font, baked8, nullptr, style, box);
    EXPECT_EQ(measured.bounds().size.x, small.bounds().size.x);
    EXPECT_EQ(measured.bounds().size.y, small.bounds().size.y);
    EXPECT_NEAR(measured.bounds().size.x, shown.bounds().size.x, 0.01f);
    EXPECT_NEAR(measured.bounds().size.y, shown.bounds().size.y, 0.01f);
  }
}

// A bucket's atlas is as tall as its glyphs fill, not the square they were packed in, and
// one level deep (its glyphs are never drawn much smaller than baked): cropped right, every
// glyph still finds all its coverage inside the atlas, at the size it was baked.
TEST(Label, AnAtlasEndsBelowItsLowestGlyphAndKeepsEveryGlyphWhole) {
  auto font = Font::Load(std::string(HX_SOURCE_DIR) + "/content/fonts/Comfortaa-Bold.ttf");
  ASSERT_NE(font, nullptr);
  for (float px : {16.0f, 54.0f, 91.0f, 256.0f}) {
    SCOPED_TRACE(px);
    const FontBucket& b = font->Bucket(px, true);
    const Texture& atlas = *b.atlas;
    EXPECT_LT(atlas.height(), atlas.width()) << "the square's empty bottom is cut off";
    EXPECT_FALSE(atlas.mipmapped());
    const std::vector<uint8_t>& alpha = atlas.pixels();
    ASSERT_EQ(alpha.size(), size_t(atlas.width()) * size_t(atlas.height()));
    for (uint32_t cp : {uint32_t('H'), uint32_t('g'), uint32_t('j'), uint32_t('Q'), uint32_t('@'), 0xE9u}) {
      const Glyph& g = b.Find(cp);
      ASSERT_FALSE(g.empty) << cp;
      EXPECT_GE(g.uvMin.y, 0.0f) << cp;
      EXPECT_LE(g.uvMax.y, 1.0f) << cp;
      // Texels the glyph spans against its box at the baked size.
      const int x0 = int(std::lround(g.uvMin.x * float(atlas.width())));
      const int x1 = int(std::lround(g.uvMax.x * float(atlas.width())));
      const int y0 = int(std::lround((1 - g.uvMax.y) * float(atlas.height())));  // top row first
      const int y1 = int(std::lround((1 - g.uvMin.y) * float(atlas.height())));
      EXPECT_NEAR(float(y1 - y0), (g.boxMax.y - g.boxMin.y) * b.pixelSize, 1.01f) << cp;
      EXPECT_NEAR(float(x1 - x0), (g.boxMax.x - g.boxMin.x) * b.pixelSize, 1.01f) << cp;
      int covered = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += alpha[size_t(y) * size_t(atlas.width()) + size_t(x)] > 128 ? 1 : 0;
      EXPECT_GT(covered, (x1 - x0) * (y1 - y0) / 10) << cp << ": its coverage is in the atlas";
    }
  }
}

}  // namespace
}  // namespace hx::test
