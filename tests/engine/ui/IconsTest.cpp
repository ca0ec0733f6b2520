// The built-in icons: stable names and indices (scene data and <sprite=N> tags depend on
// them), every icon actually drawn, and content/sprites/icons.png matching what the code
// paints today. Run with HX_UPDATE_ICONS=1 to rewrite the PNG after changing a drawing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

TEST(BuiltinIcons, NamesAndIndicesAreStable) {
  const char* expected[] = {"cash", "gem",   "delivered", "box",    "envelope", "pizza", "cake",  "house",
                            "shop", "tower", "plane",     "star",   "clock",    "lock",  "check", "upgrade",
                            "bolt", "panel", "disc",      "shadow", "music",    "sound", "off",   "finger"};
  ASSERT_EQ(std::size(expected), static_cast<size_t>(Icon::Count));
  const SpriteSet& set = BuiltinIcons::Set();
  ASSERT_EQ(set.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(BuiltinIcons::NameOf(static_cast<Icon>(i)), expected[i]);
    EXPECT_EQ(set.sprites[i], std::string("icons:") + expected[i]);
    EXPECT_EQ(BuiltinIcons::Atlas().Find(expected[i]), static_cast<int>(i));
    Sprite s;
    ASSERT_TRUE(SpriteLibrary::Find(set.sprites[i], s)) << expected[i];
    EXPECT_EQ(s.size, Vec2(BuiltinIcons::kCell));
  }
}

TEST(BuiltinIcons, EveryIconIsDrawnWithAnOutline) {
  int w = 0, h = 0;
  const std::vector<uint8_t> px = BuiltinIcons::Paint(w, h);
  for (int i = 0; i < static_cast<int>(Icon::Panel); ++i) {
    const int x0 = (i % BuiltinIcons::kColumns) * BuiltinIcons::kCell,
              y0 = (i / BuiltinIcons::kColumns) * BuiltinIcons::kCell;
    int opaque = 0, dark = 0, bright = 0;
    for (int y = y0; y < y0 + BuiltinIcons::kCell; ++y)
      for (int x = x0; x < x0 + BuiltinIcons::kCell; ++x) {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        if (p[3] < 250) continue;
        ++opaque;
        const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
        dark += luma < 140;
        bright += std::max({p[0], p[1], p[2]}) > 190;  // a vivid or light colour
      }
    const char* name = BuiltinIcons::NameOf(static_cast<Icon>(i));
    EXPECT_GT(opaque, 128 * 128 / 5) << name << ": fills its cell";
    EXPECT_GT(dark, 300) << name << ": a darker outline";
    EXPECT_GT(bright, opaque / 4) << name << ": bright inside";
  }
}

TEST(BuiltinIcons, CellsKeepAClearBorderSoNeighboursNeverBleed) {
  // Linear filtering and mipmaps read across a drawn icon's edge: the outer four pixels of
  // every cell stay fully transparent.
  int w = 0, h = 0;
  const std::vector<uint8_t> px = BuiltinIcons::Paint(w, h);
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    const int x0 = (i % BuiltinIcons::kColumns) * BuiltinIcons::kCell,
              y0 = (i / BuiltinIcons::kColumns) * BuiltinIcons::kCell;
    int touched = 0;
    for (int y = 0; y < BuiltinIcons::kCell; ++y)
      for (int x = 0; x < BuiltinIcons::kCell; ++x) {
        const bool ring = x < 4 || y < 4 || x >= BuiltinIcons::kCell - 4 || y >= BuiltinIcons::kCell - 4;
        if (ring) touched += px[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 4 + 3] != 0;
      }
    EXPECT_EQ(touched, 0) << BuiltinIcons::NameOf(static_cast<Icon>(i));
  }
}

TEST(BuiltinIcons, ExportedAtlasIsUpToDate) {
  const std::string path = std::string(HX_SOURCE_DIR) + "/content/sprites/icons.png";
  if (const char* update = std::getenv("HX_UPDATE_ICONS"); update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(BuiltinIcons::WritePng(path));
  }
  std::shared_ptr<Texture> file = Texture::Load(path);
  ASSERT_NE(file, nullptr) << "missing: run test_ui with HX_UPDATE_ICONS=1";
  int w = 0, h = 0;
  const std::vector<uint8_t> px = BuiltinIcons::Paint(w, h);
  ASSERT_EQ(file->width(), w);
  ASSERT_EQ(file->height(), h);
  // One step of rounding is allowed, for another compiler's floating point.
  size_t off = 0;
  for (size_t i = 0; i < px.size(); ++i) off += std::abs(int(px[i]) - int(file->pixels()[i])) > 1;
  EXPECT_EQ(off, 0u) << "content/sprites/icons.png is stale: run test_ui with HX_UPDATE_ICONS=1";
}

// A run loads the baked atlas instead of painting it; a file that is missing, unreadable or
// of another size is refused (and the icons are painted as before).
TEST(BuiltinIcons, TheBakedAtlasIsLoadedAndABadOneRefused) {
  ContentRoot& root = AssetDatabase::Default().content();
  const std::string saved = root.directory();
  root.SetDirectory(std::string(HX_SOURCE_DIR) + "/content");
  std::shared_ptr<Texture> t = BuiltinIcons::LoadBaked(BuiltinIcons::kBakedPath);
  ASSERT_NE(t, nullptr);
  int w = 0, h = 0;
  BuiltinIcons::Paint(w, h);
  EXPECT_EQ(t->width(), w);
  EXPECT_EQ(t->height(), h);
  Sprite file;
  ASSERT_TRUE(SpriteLibrary::Find(BuiltinIcons::kBakedPath, file));
  EXPECT_EQ(file.texture, t) << "the atlas and a sprite naming its file share one decoded image";

  const uint8_t px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  root.AddFile("test_icons/small.png", PngBytes(2, 2, px));
  root.AddFile("test_icons/junk.png", "not a picture");
  {
    LogCapture log(false);
    EXPECT_EQ(BuiltinIcons::LoadBaked("test_icons/small.png"), nullptr) << "another size";
    EXPECT_EQ(BuiltinIcons::LoadBaked("test_icons/junk.png"), nullptr) << "unreadable";
    EXPECT_EQ(BuiltinIcons::LoadBaked("test_icons/none.png"), nullptr) << "missing";
    EXPECT_EQ(log.Lines().size(), 2u) << "the two bad files are named, a missing one is quietly painted";
  }
  root.ClearFiles();
  Assets::Clear();
  root.SetDirectory(saved);
}

}  // namespace
}  // namespace hx::test
