// Amount texts: strict decimal digits both ways.
#include "game/core/AmountText.h"

#include <charconv>

namespace hexpress {

// Turns amounts into decimal digits and back, with an empty optional for text that cannot be read.
std::string AmountToText(uint64_t amount) { return std::to_string(amount); }

std::optional<uint64_t> ParseAmount(std::string_view text) {
  if (text.empty()) return uint64_t{0};
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  uint64_t value = 0;
  // 18446744073709551616, one past the largest amount, sets error and yields no value.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace hexpress
