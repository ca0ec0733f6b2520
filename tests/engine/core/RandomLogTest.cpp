// The shared random source (ranges, repeatability) and the log sink's exact lines, one per call.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace hx::test {
namespace {

// Eight draws after Seed(42) are kept, then compared one by one with eight draws after a second
// Seed(42), so reseeding must restart the whole sequence, not just its first value.
TEST(Random, SeededSequencesRepeat) {
  Random::Seed(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::Next());
  Random::Seed(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Next(), a[static_cast<size_t>(i)]);
  // A different seed has to change the very first draw; a seed that was ignored would pass the
  // loop's kind of check but fail here.
  Random::Seed(43);
  EXPECT_NE(Random::Next(), a[0]);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random::Seed(7);
  bool sawMin = false, sawMaxMinusOne = false;
  // The integer range has four possible values, 3 to 6, so 20000 draws make missing either end
  // practically impossible.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
    // The float overload may return its upper bound, hence ASSERT_LE, while the integer one must
    // stay below 7.
    float f = Random::Range(-2.0f, 5.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // Equal bounds are accepted and give that bound back, though the half-open integer range from 5
  // to 5 holds no value.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Log, CapturedLinesKeepLevelAndExactText) {
  LogCapture capture;
  Log("GameController. OnParcelDeliveredFireEvent");
  LogError("BuildingView. Shop Has No Config.");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Infos(), std::vector<std::string>{"GameController. OnParcelDeliveredFireEvent"});
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"BuildingView. Shop Has No Config."});
  {
    // While the inner capture lives it takes the line, and the outer one must not receive a copy.
    LogCapture inner;
    Log("inner");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  EXPECT_FALSE(capture.Contains("inner"));
}

TEST(Log, WarningsAreATierOfTheirOwn) {
  LogCapture capture;
  Log("a");
  LogWarning("Font: Comfortaa not found; using the built-in font");
  LogError("b");
  EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"Font: Comfortaa not found; using the built-in font"});
  EXPECT_EQ(capture.Infos(), std::vector<std::string>{"a"});
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"b"});
}

// The offset reaches the HX_CHECK_RETURN line two lines down, whose number the expected log text
// contains. Adding or removing a line between the two breaks the test.
constexpr int kItemAtCheckLine = __LINE__ + 2;
int ItemAt(const std::vector<int>& items, size_t i) {
  HX_CHECK_RETURN(i < items.size(), -1);
  return items[i];
}

// Same offset rule as for ItemAt: the check must stay exactly two lines below this constant.
constexpr int kBumpCheckLine = __LINE__ + 2;
void Bump(int* counter) {
  HX_CHECK_RETURN_VOID(counter != nullptr);
  ++*counter;
}

TEST(Check, AFailedCheckLogsWhereAndReturnsTheSafeValue) {
  LogCapture capture;
  const std::vector<int> items{4, 5};
  EXPECT_EQ(ItemAt(items, 1), 5);
  EXPECT_TRUE(capture.Lines().empty()) << "a check that holds says nothing";
  // Index 2 is one past the end of two items, so the check returns -1 before the vector is read.
  EXPECT_EQ(ItemAt(items, 2), -1);
  int n = 0;
  Bump(&n);
  // The null pointer makes Bump return before the increment, so n keeps the 1 from the call above.
  Bump(nullptr);
  EXPECT_EQ(n, 1);
  // Expected text holds the function name, the condition as spelled in the source, the file name
  // without its directory and the line, so renaming a parameter changes it too.
  EXPECT_EQ(capture.Errors(),
            (std::vector<std::string>{
                "ItemAt: check failed: i < items.size() (RandomLogTest.cpp:" + std::to_string(kItemAtCheckLine) + ")",
                "Bump: check failed: counter != nullptr (RandomLogTest.cpp:" + std::to_string(kBumpCheckLine) + ")",
            }));
}

// Content text inside a line (a path with a newline, a key with an escape sequence) can
// neither start a line of its own nor send the terminal a control code.
TEST(Log, ControlCharactersAreEscapedSoOneCallIsOneLine) {
  // The length 23 is spelled out because the text contains a NUL, at which construction from a
  // bare literal would stop. Newline, tab and return get their short escapes; the other control
  // bytes become a backslash, x and two lower-case hex digits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text stays", "plain text stays"},
      {"scenes/a.json\nerror forged line", "scenes/a.json\\nerror forged line"},
      {"tab\there, return\r", "tab\\there, return\\r"},
      {std::string("nul\0bell\a esc\x1b[31m del\x7f", 23), "nul\\x00bell\\x07 esc\\x1b[31m del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 is text, not control
  };
  for (const auto& [text, logged] : cases) {
    LogCapture capture;
    LogError(text);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, logged);
  }
  ::testing::internal::CaptureStderr();
  // The captures made in the loop are gone by now, so the line reaches stderr with its level in
  // front. The one real newline is the one that ends the line.
  LogError("a\nerror b");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error a\\nerror b\n");
}

}  // namespace

}  // namespace hx::test
