// Amounts of currency are stored as the decimal digits of an unsigned 64-bit integer. The
// game only ever writes such digits, so a text that does not read back as one came from
// hand-edited data; it must never stop the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hexpress {

// Plain decimal digits, from "0" to "18446744073709551615".
std::string AmountToText(uint64_t amount);
// The amount of a text of decimal digits only (no sign, spaces or separators; leading zeros
// are fine); nothing when the text is not one or exceeds the 64-bit range. An empty text
// means "no amount" and reads as 0.
std::optional<uint64_t> ParseAmount(std::string_view text);

}  // namespace hexpress
