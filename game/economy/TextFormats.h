// Text formats that several screens share: compact amounts (1.50k), short durations
// (1min30s) and the inline sprite tag that a rich-text label turns into an icon.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hexpress {

// `prefix` + the amount in thousands groups: up to 3 digits as they are ("999"), 4 to 6
// digits with 2 decimals ("1.50k"), 7 or more with 3 ("1.235m"). Suffixes: k, m, b, then t,
// qa, qi up to the top of the 64-bit range. Halves round away from zero.
std::string UlongToString(uint64_t cash, std::string_view prefix);

// A duration to the nearest millisecond as minutes and seconds: "45s", "1min30s", "2min".
// Hours count as minutes ("61min1s"); negative or non-finite durations show "0s".
std::string SecondsToMinutes(float value);

// "<sprite=" index ">": the label shows sprite `index` of its sprite set there.
std::string InlineSpriteTag(int32_t index);

}  // namespace hexpress
