// The tags that trigger contacts compare. Scene data gives them to objects; code compares
// them exactly.
#pragma once

namespace hexpress::tags {

inline constexpr const char* kPlayer = "Player";      // the courier; buildings react to it
inline constexpr const char* kSender = "Sender";      // hands out parcels
inline constexpr const char* kReceiver = "Receiver";  // receivers and policemen
inline constexpr const char* kCurrency = "Currency";  // a flying currency piece
inline constexpr const char* kTrap = "Trap";          // kills enemies

}  // namespace hexpress::tags
