// The game's physics layers. Enemies find traps (and nothing else) with their trigger
// volumes; they never need to meet each other or the courier, and a crowd of enemies
// closing in on the courier would otherwise make a contact pair for every two of them.
#pragma once

#include <cstdint>

namespace hexpress::layers {

inline constexpr int32_t kDefault = 0;
inline constexpr int32_t kEnemies = 1;
inline constexpr int32_t kCourier = 2;
inline constexpr int32_t kBullets = 3;  // the courier's bullets: they meet enemies only
// Walls, trees and deep water: nothing pairs with them; the courier's walk sweeps its body
// against them.
inline constexpr int32_t kSolid = 4;

}  // namespace hexpress::layers
