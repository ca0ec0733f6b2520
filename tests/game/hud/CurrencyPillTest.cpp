// Currency pills with the shipped font: the width table for amounts from "0" to the largest
// text the compact format makes (every power of ten either side, and the largest amount):
// each pill is within its narrowest and widest, grows with its text, and its number always
// fits inside it, drawn smaller only past the widest pill; a counter whose text changes
// refits. The shipped HUD's three counters carry a pill each, and at their widest they
// still leave room between them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"
#include "game/economy/TextFormats.h"
#include "game/ui/CurrencyPill.h"
#include "tests/game/core/ShippedScene.h"

namespace hexpress::test {
namespace {

class Pills : public ::testing::Test {
 protected:
  void SetUp() override {
    hx::GameObject* o = engine.scene().CreateObject("Pill");
    rect = o->AddComponent<hx::RectTransform>();
    hx::GameObject* t = engine.scene().CreateObject("Amount", &o->transform());
    t->AddComponent<hx::RectTransform>();
    label = t->AddComponent<hx::Label>();
    pill = o->AddComponent<CurrencyPill>();
    pill->text = label;
  }
  // Every amount whose text length can change: the powers of ten, either side, and the top.
  static std::vector<uint64_t> Amounts() {
    std::vector<uint64_t> v{0};
    uint64_t p = 1;
    for (int k = 0; k <= 19; ++k) {
      v.push_back(p - (p > 1 ? 1 : 0));
      v.push_back(p);
      if (k < 19) p *= 10;
    }
    v.push_back(UINT64_MAX);
    return v;
  }
  hx::Engine engine;
  hx::RectTransform* rect = nullptr;
  hx::Label* label = nullptr;
  CurrencyPill* pill = nullptr;
};

TEST_F(Pills, WidthTableFromZeroToTheLargestCompactText) {
  const float room = pill->maxWidth - pill->iconSpace - pill->endSpace;
  float widestBelowTrillion = 0;
  std::string widestText;
  float previousWidth = 0;
  size_t previousLength = 0;
  for (uint64_t amount : Amounts()) {
    const std::string text = UlongToString(amount, "");
    SCOPED_TRACE(text);
    const float measured = pill->Measure(text);
    ASSERT_GT(measured, 0) << "the shipped font measures";
    const CurrencyPill::Fit fit = pill->FitFor(measured);
    EXPECT_GE(fit.width, pill->minWidth);
    EXPECT_LE(fit.width, pill->maxWidth);
    EXPECT_LE(measured * fit.fontSize / pill->fontSize, room + 0.01f) << "the number fits in its pill";
    if (amount < 1000000000000ull) {
      // The four suffixes of the format; past them (trillions and up) it may go smaller.
      EXPECT_GE(fit.fontSize, pill->fontSize * 0.7f) << "and is never drawn too small to read";
    }
    if (fit.fontSize < pill->fontSize) {
      EXPECT_EQ(fit.width, pill->maxWidth) << "shrinks only once at its widest";
    }
    if (text.size() > previousLength + 1) {
      EXPECT_GE(fit.width, previousWidth) << "a longer text never narrows it";
    }
    previousWidth = fit.width;
    previousLength = text.size();
    if (amount < 1000000000000ull && measured > widestBelowTrillion) {
      widestBelowTrillion = measured;
      widestText = text;
    }
  }
  EXPECT_EQ(pill->FitFor(widestBelowTrillion).width, pill->maxWidth) << widestText << " takes the widest pill";
  EXPECT_EQ(pill->FitFor(pill->Measure("0")).width, pill->minWidth);
  EXPECT_EQ(pill->FitFor(pill->Measure("999")).fontSize, pill->fontSize) << "three digits fit at full size";
  EXPECT_EQ(pill->FitFor(pill->Measure("123.46k")).fontSize, pill->fontSize) << "so do five digits and a suffix";
}

TEST_F(Pills, ACounterWhoseTextChangesRefits) {
  label->text = "7";
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  const float narrow = rect->sizeDelta.x;
  EXPECT_EQ(narrow, pill->minWidth);
  label->text = "1000.000b";
  engine.Frame(1.0f / 60);
  EXPECT_EQ(rect->sizeDelta.x, pill->maxWidth);
  EXPECT_LT(label->fontSize, pill->fontSize);
  label->text = "12";
  engine.Frame(1.0f / 60);
  EXPECT_EQ(rect->sizeDelta.x, narrow);
  EXPECT_EQ(label->fontSize, pill->fontSize) << "back to full size";
}

TEST(ShippedHud, EveryCounterHasAPillAndTheWidestLeaveRoomBetween) {
  hx::AssetDatabase assets{ShippedContent()};
  hx::LogCapture log;
  hx::Scene scene(true);
  ASSERT_TRUE(LoadShippedScene(assets, scene));
  std::vector<CurrencyPill*> pills;
  scene.FindObjectsOfType(pills, true);
  ASSERT_EQ(pills.size(), 3u);
  std::vector<float> centres;
  for (CurrencyPill* p : pills) {
    ASSERT_NE(p->text.Get(), nullptr);
    EXPECT_TRUE(p->text->outline) << "numbers read over any ground";
    auto* r = p->GetComponent<hx::RectTransform>();
    ASSERT_NE(r, nullptr);
    centres.push_back(r->anchorMin.x * 1080);
  }
  for (size_t i = 1; i < centres.size(); ++i)
    EXPECT_GE(centres[i] - centres[i - 1], pills[i]->maxWidth + 10) << "widest pills do not touch";
}

}  // namespace
}  // namespace hexpress::test
