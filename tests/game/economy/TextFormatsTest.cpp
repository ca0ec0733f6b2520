// The shared text formats as tables: compact amounts, durations and the inline sprite tag.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/economy/TextFormats.h"

namespace hexpress {
namespace {

struct AmountCase {
  uint64_t cash;
  const char* text;
};

TEST(UlongToString, Table) {
  const AmountCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1.00k"},
      {1125, "1.13k"},  // an exact half in single precision rounds away from zero
      {1500, "1.50k"},
      {99999, "100.00k"},
      {999999, "1000.00k"},  // the single-precision logarithm stays just below 6
      {1000000, "1.000m"},
      {1234567, "1.235m"},
      {999999999, "1.000b"},  // already one billion in single precision
      {1000000000, "1.000b"},
      {123456789012ULL, "123.457b"},
      {1000000000000ULL, "1.000t"},
      {2500000000000000ULL, "2.500qa"},
      {7000000000000000000ULL, "7.000qi"},
      {std::numeric_limits<uint64_t>::max(), "18.447qi"},
  };
  for (const AmountCase& c : cases) EXPECT_EQ(UlongToString(c.cash, ""), c.text) << c.cash;
}

TEST(UlongToString, PrefixComesFirst) {
  EXPECT_EQ(UlongToString(1500, "x"), "x1.50k");
  EXPECT_EQ(UlongToString(12, "$ "), "$ 12");
}

struct DurationCase {
  float seconds;
  const char* text;
};

TEST(SecondsToMinutes, Table) {
  const DurationCase cases[] = {
      {45, "45s"},
      {0, "0s"},
      {90, "1min30s"},
      {120, "2min"},
      {90.9f, "1min30s"},
      {59.9996f, "1min"},  // the nearest millisecond is a whole minute
      {59.9994f, "59s"},
      {3600, "60min"},  // hours count as minutes instead of vanishing
      {3661, "61min1s"},
      {-0.3f, "0s"},
      {-90, "0s"},
      {std::nanf(""), "0s"},
      {std::numeric_limits<float>::infinity(), "0s"},
  };
  for (const DurationCase& c : cases) EXPECT_EQ(SecondsToMinutes(c.seconds), c.text) << c.seconds;
}

TEST(InlineSpriteTag, Table) {
  EXPECT_EQ(InlineSpriteTag(3), "<sprite=3>");
  EXPECT_EQ(InlineSpriteTag(0), "<sprite=0>");
  EXPECT_EQ(InlineSpriteTag(-2), "<sprite=-2>");
  EXPECT_EQ(InlineSpriteTag(2147483647), "<sprite=2147483647>");
}

}  // namespace
}  // namespace hexpress
