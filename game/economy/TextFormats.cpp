// Compact amounts, durations and sprite tags. The amount format works in single precision
// on purpose (the thresholds and the shown digits are those of a 32-bit float), so amounts
// just under a power of a thousand keep their lower suffix ("1000.00k" for 999999).
#include "game/economy/TextFormats.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace hexpress {
namespace {

constexpr const char* kSuffixes[] = {"", "k", "m", "b", "t", "qa", "qi"};
constexpr int kSuffixCount = static_cast<int>(sizeof(kSuffixes) / sizeof(kSuffixes[0]));

int DecimalDigits(uint64_t v) {
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// `x` with exactly `decimals` decimals, halves away from zero. A float's decimal expansion
// is finite, so printing it with ample digits is exact and the rounding is done on the
// true digits, not on a second binary rounding.
std::string Fixed(float x, int decimals) {
  char exact[96];
  std::snprintf(exact, sizeof exact, "%.40f", static_cast<double>(x));
  std::string s(exact);
  const size_t point = s.find('.');
  std::string digits = s.substr(0, point) + s.substr(point + 1, static_cast<size_t>(decimals));
  const bool roundUp = s[point + 1 + static_cast<size_t>(decimals)] >= '5';
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  const size_t intLen = digits.size() - static_cast<size_t>(decimals);
  return digits.substr(0, intLen) + "." + digits.substr(intLen);
}

}  // namespace

std::string UlongToString(uint64_t cash, std::string_view prefix) {
  const float value = static_cast<float>(cash);
  int group = 0;
  if (cash != 0) group = static_cast<int>(std::log10(value) / 3.0f);
  if (group >= kSuffixCount) group = kSuffixCount - 1;
  const float divisor = std::pow(10.0f, static_cast<float>(3 * group));
  const float x = value / divisor;
  const int d = DecimalDigits(cash);
  std::string number;
  if (d <= 3) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(x));
    number = buf;
  } else {
    number = Fixed(x, d <= 6 ? 2 : 3);
  }
  return std::string(prefix) + number + kSuffixes[group];
}

std::string SecondsToMinutes(float value) {
  if (!(value > 0.0f) || !std::isfinite(value)) return "0s";
  const double ms = std::round(static_cast<double>(value) * 1000.0);
  // Far beyond any boost, but keeps the integer conversion defined.
  const double maxMs = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
  const int64_t totalSeconds = static_cast<int64_t>(ms < maxMs ? ms : maxMs) / 1000;
  const int64_t m = totalSeconds / 60;
  const int64_t s = totalSeconds % 60;
  if (m == 0) return std::to_string(s) + "s";
  if (s != 0) return std::to_string(m) + "min" + std::to_string(s) + "s";
  return std::to_string(m) + "min";
}

std::string InlineSpriteTag(int32_t index) { return "<sprite=" + std::to_string(index) + ">"; }

}  // namespace hexpress
