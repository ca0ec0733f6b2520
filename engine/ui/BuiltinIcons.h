// BuiltinIcons: the game's icons (money, parcels, buildings, the airport, a few HUD
// symbols) and the plain shapes the HUD is built from (a rounded panel, a disc, a soft
// shadow), painted by our own code into one atlas. Indices and names are stable; ICONS.md
// lists them. content/sprites/icons.png is the same atlas exported, kept up to date by a
// test, and what a run loads; the painter runs only when that file is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteSet.h"

namespace hx {

class Texture;

enum class Icon : int32_t {
  Cash,
  Gem,
  Delivered,
  Box,
  Envelope,
  Pizza,
  Cake,
  House,
  Shop,
  Tower,
  Plane,
  Star,
  Clock,
  Lock,
  Check,
  Upgrade,
  Bolt,
  Panel,
  Disc,
  Shadow,
  Music,
  Sound,
  Off,
  Finger,
  Count
};

class BuiltinIcons {
 public:
  static constexpr const char* kAtlasName = "icons";
  static constexpr int kCell = 128;  // pixels per icon
  static constexpr int kColumns = 5;
  // Slicing border of the panel and the shadow: their corners stay round when stretched.
  static constexpr float kPanelBorder = 52;

  static constexpr const char* kBakedPath = "sprites/icons.png";  // under the content root

  // Loaded (or painted) on first use, then shared for the run.
  static const SpriteAtlas& Atlas();
  // The baked atlas at this asset path (through the image cache), or nullptr when it is
  // missing, unreadable or of another size.
  static std::shared_ptr<Texture> LoadBaked(const std::string& assetPath);
  // Every sprite of the atlas, in index order: what <sprite=N> means by default.
  static const SpriteSet& Set();
  static Sprite Get(Icon icon);
  static const char* NameOf(Icon icon);
  // "icons:<name>", the reference scene data uses.
  static std::string Reference(Icon icon);

  // Paints the atlas afresh (RGBA, top row first).
  static std::vector<uint8_t> Paint(int& width, int& height);
  // Writes Paint() as a PNG file; false and one error line when it cannot.
  static bool WritePng(const std::string& path);
};

}  // namespace hx
