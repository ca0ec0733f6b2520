// Image geometry as queued into the 2D pass: the fill amount clamped to [0, 1], straight
// fills that cut the quad (and its texture coordinates) from the chosen side, a radial
// fill that covers the right share of the rectangle from its start, and nine-slice panels
// whose corners keep their size.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/support/PngBytes.h"

namespace hx::test {
namespace {

// A 200x100 image with its lower-left corner at (100, 100).
struct ImageScene {
  UiBench ui;
  Image* image;
  ImageScene() {
    RectTransform* rt = ui.Element("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    image = rt->gameObject().AddComponent<Image>();
    image->sprite = BuiltinIcons::Reference(Icon::Panel);
  }
  // Lays out and queues one frame's drawing; returns the vertices.
  std::vector<Vertex2D> Queue() {
    Draw2D::Clear();
    ui.ui.LayoutNow();
    ui.ui.OnDraw();
    std::vector<Vertex2D> v(Draw2D::Vertices(), Draw2D::Vertices() + Draw2D::QueuedVertices());
    Draw2D::Clear();
    return v;
  }
};

Rect Bounds(const std::vector<Vertex2D>& v) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vertex2D& x : v) lo = glm::min(lo, x.position), hi = glm::max(hi, x.position);
  return Rect::FromMinMax(lo, hi);
}

float Area(const std::vector<Vertex2D>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 p = v[i + 1].position - v[i].position, q = v[i + 2].position - v[i].position;
    a += std::abs(p.x * q.y - p.y * q.x) * 0.5f;
  }
  return a;
}

TEST(Image, FillAmountIsClamped) {
  ImageScene s;
  for (auto [given, kept] : {std::pair{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}}) {
    s.image->SetFillAmount(given);
    EXPECT_EQ(s.image->fillAmount(), kept) << given;
  }
}

struct FillCase {
  FillMethod method;
  FillOrigin origin;
  float amount;
  Rect covered;  // on screen
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << "method " << int(c.method) << " origin " << int(c.origin) << " amount " << c.amount;
}

class StraightFillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(StraightFillTable, CutsTheQuadFromTheOrigin) {
  const FillCase& c = GetParam();
  ImageScene s;
  s.image->sprite.clear();  // a flat quad: one quad to check
  s.image->fillMethod = c.method;
  s.image->fillOrigin = c.origin;
  s.image->SetFillAmount(c.amount);
  const std::vector<Vertex2D> v = s.Queue();
  ASSERT_EQ(v.size(), 6u);
  const Rect b = Bounds(v);
  ExpectNear(b.min, c.covered.min);
  ExpectNear(b.size, c.covered.size);
  // Texture coordinates follow the cut: the uv at the cut edge is the covered fraction.
  for (const Vertex2D& x : v) {
    const Vec2 t = (x.position - Vec2(100, 100)) / Vec2(200, 100);
    ExpectNear(x.uv, t, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Image, StraightFillTable,
    ::testing::Values(FillCase{FillMethod::Horizontal, FillOrigin::Left, 0.25f, {{100, 100}, {50, 100}}},
                      FillCase{FillMethod::Horizontal, FillOrigin::Right, 0.25f, {{250, 100}, {50, 100}}},
                      FillCase{FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {{100, 100}, {200, 50}}},
                      FillCase{FillMethod::Vertical, FillOrigin::Top, 0.3f, {{100, 170}, {200, 30}}},
                      FillCase{FillMethod::None, FillOrigin::Left, 0.1f, {{100, 100}, {200, 100}}}));

TEST(Image, EmptyFillDrawsNothing) {
  ImageScene s;
  s.image->fillMethod = FillMethod::Horizontal;
  s.image->SetFillAmount(0);
  EXPECT_TRUE(s.Queue().empty());
}

TEST(Image, RadialFillCoversItsShareFromTheStart) {
  struct Case {
    FillOrigin origin;
    bool clockwise;
    float amount;
    Vec2 inside;   // a point the fill reaches
    Vec2 outside;  // one it does not
  };
  // The rectangle is (100,100)-(300,200), centre (200,150).
  const Case cases[] = {
      {FillOrigin::Bottom, true, 0.25f, {150, 120}, {250, 120}},  // from the bottom, clockwise: lower-left
      {FillOrigin::Bottom, false, 0.25f, {250, 120}, {150, 120}},
      {FillOrigin::Top, true, 0.5f, {250, 150}, {150, 150}},  // from the top, clockwise: the right half
      {FillOrigin::Left, true, 0.75f, {150, 180}, {150, 120}},
  };
  for (const Case& c : cases) {
    ImageScene s;
    s.image->sprite.clear();
    s.image->fillMethod = FillMethod::Radial360;
    s.image->fillOrigin = c.origin;
    s.image->fillClockwise = c.clockwise;
    s.image->SetFillAmount(c.amount);
    const std::vector<Vertex2D> v = s.Queue();
    EXPECT_NEAR(Area(v), 200 * 100 * c.amount, 1) << int(c.origin) << " " << c.amount;
    auto covers = [&](Vec2 p) {
      for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
        auto side = [&](Vec2 u, Vec2 w) { return (w.x - u.x) * (p.y - u.y) - (w.y - u.y) * (p.x - u.x); };
        const float s1 = side(a, b), s2 = side(b, d), s3 = side(d, a);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
      }
      return false;
    };
    EXPECT_TRUE(covers(c.inside)) << int(c.origin);
    EXPECT_FALSE(covers(c.outside)) << int(c.origin);
  }
}

TEST(Image, SlicedPanelKeepsItsCorners) {
  ImageScene s;
  s.image->sliced = true;
  s.image->pixelsPerUnit = 2;  // a 52-pixel border is 26 units
  s.image->GetComponent<RectTransform>()->sizeDelta = {300, 120};
  const std::vector<Vertex2D> v = s.Queue();
  ASSERT_EQ(v.size(), 9u * 6u);
  // The first quad is the lower-left corner, drawn at border size whatever the panel's size.
  const Rect corner = Bounds(std::vector<Vertex2D>(v.begin(), v.begin() + 6));
  ExpectNear(corner.min, {100, 100});
  ExpectNear(corner.size, {26, 26});
  ExpectNear(Bounds(v).size, {300, 120});
  // Smaller than its two borders: the corners shrink together and still meet.
  s.image->GetComponent<RectTransform>()->sizeDelta = {40, 40};
  const std::vector<Vertex2D> tiny = s.Queue();
  ExpectNear(Bounds(tiny).size, {40, 40});
  ExpectNear(Bounds(std::vector<Vertex2D>(tiny.begin(), tiny.begin() + 6)).size, {20, 20});
}

TEST(Image, PreserveAspectFitsTheSpriteInside) {
  ImageScene s;
  s.image->sprite = BuiltinIcons::Reference(Icon::Gem);  // square
  s.image->preserveAspect = true;
  const Rect b = Bounds(s.Queue());
  ExpectNear(b.min, {150, 100});
  ExpectNear(b.size, {100, 100});
}

}  // namespace
}  // namespace hx::test

namespace hx::test {
namespace {

TEST(Image, SpritesFromContentFilesAndAtlases) {
  AssetDatabase::Default().SetContentDirectory(std::string(HX_SOURCE_DIR) + "/content");
  Sprite s;
  ASSERT_TRUE(SpriteLibrary::Find("sprites/icons.png", s));
  EXPECT_EQ(s.size, Vec2(640, 640));
  EXPECT_EQ(Assets::LoadTexture("sprites/./icons.png"), s.texture) << "read once, shared";
  ASSERT_TRUE(SpriteLibrary::Find("icons:gem", s));
  ExpectNear(s.uvMin, BuiltinIcons::Get(Icon::Gem).uvMin);
  LogCapture log;
  EXPECT_FALSE(SpriteLibrary::Find("../CMakeLists.txt", s));
  EXPECT_FALSE(s);
  EXPECT_FALSE(SpriteLibrary::Find("icons:no-such-icon", s));
  EXPECT_FALSE(SpriteLibrary::Find("atlas-nobody-made:x", s));
  EXPECT_EQ(log.Errors().size(), 1u) << "the refused path says why; lookups that name nothing are for the caller";
}

// An image file is checked and sized from its header when it loads, and decoded only when its
// pixels are first wanted (a draw, or a read): a ground pool of which one picture shows keeps
// the others compressed. A header that is no image's, or claims too much, is refused at load;
// a body that does not decode says so once, when it is first wanted, and draws blank.
TEST(Image, ImageFilesAreSizedAtLoadAndDecodedAtFirstUse) {
  ContentRoot& root = AssetDatabase::Default().content();
  const uint8_t px[16] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 128, 100, 110, 120, 0};
  struct Case {
    const char* path;
    std::string bytes;
    bool loads;
    int width, height;
    bool decodes;
    const char* error;  // the one error line's telling part, at load or at decode
  };
  const Case cases[] = {
      {"lazy_test/good.png", PngBytes(2, 2, px), true, 2, 2, true, nullptr},
      {"lazy_test/body_missing.png", test::PngHeaderOnly(16, 8), true, 16, 8, false, "cannot decode image"},
      {"lazy_test/text.png", "not an image at all", false, 0, 0, false, "is not an image"},
      {"lazy_test/huge.png", test::PngHeaderOnly(9000, 100), false, 0, 0, false, "larger than 8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    root.AddFile(c.path, c.bytes);
    LogCapture log;
    const std::shared_ptr<Texture> t = Assets::LoadTexture(c.path);
    ASSERT_EQ(t != nullptr, c.loads);
    if (t) {
      EXPECT_EQ(t->width(), c.width);
      EXPECT_EQ(t->height(), c.height);
      EXPECT_TRUE(t->encoded()) << "nothing decoded before the pixels are wanted";
      EXPECT_TRUE(log.Errors().empty()) << "a readable header loads quietly";
      EXPECT_EQ(t->pixels().size(), c.decodes ? size_t(c.width) * size_t(c.height) * 4 : 0u);
      EXPECT_FALSE(t->encoded()) << "the file's bytes go once decoded";
      if (c.decodes) {
        EXPECT_EQ(std::vector<uint8_t>(px, px + 16), t->pixels());
      }
      t->pixels();  // asking again neither decodes nor complains again
    }
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
  }
  root.ClearFiles();
  Assets::Clear();
}

// Textures, sprites and raw images share the one image cache: a file named by each route is
// one decoded picture; a missing one is one error line, and every route gets nullptr.
TEST(Image, TexturesSpritesAndRawImagesShareOneImageCache) {
  ContentRoot& root = AssetDatabase::Default().content();
  const uint8_t px[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  root.AddFile("cache_test/dot.png", PngBytes(2, 2, px));
  LogCapture log;
  const std::shared_ptr<Texture> texture = Assets::LoadTexture("cache_test/dot.png");
  ASSERT_NE(texture, nullptr);
  Sprite sprite;
  ASSERT_TRUE(SpriteLibrary::Find("cache_test/./dot.png", sprite));
  EXPECT_EQ(sprite.texture, texture) << "one decode for the mesh texture and the sprite";
  EXPECT_EQ(sprite.size, Vec2(2, 2));

  EXPECT_EQ(Assets::LoadTexture("cache_test/missing.png"), nullptr);
  EXPECT_FALSE(SpriteLibrary::Find("cache_test/missing.png", sprite));
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(SpriteLibrary::Find("cache_test/../cache_test/missing.png", sprite));
  EXPECT_EQ(Assets::LoadTexture("cache_test/missing.png"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u) << "one line for the missing file, whichever route asks";
  EXPECT_NE(log.Errors()[0].find("cache_test/missing.png"), std::string::npos) << log.Errors()[0];
  root.ClearFiles();
  Assets::Clear();
}

TEST(Image, MissingSpriteDrawsFlatColourAndLogsOnce) {
  LogCapture log;
  ImageScene s;
  s.image->sprite = "icons:unicorn";
  s.image->color = Color{1, 0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const std::vector<Vertex2D> v = s.Queue();
    ASSERT_EQ(v.size(), 6u);
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Image Bar: no sprite icons:unicorn; drawing flat colour"});
  size_t n = 0;
  const Draw2D::Batch* b = nullptr;
  s.ui.ui.LayoutNow();
  s.ui.ui.OnDraw();
  b = Draw2D::Batches(n);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(b[0].texture, nullptr);
  Draw2D::Clear();
}

}  // namespace
}  // namespace hx::test
