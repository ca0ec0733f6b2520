// BulletPool: where Bullet's memory comes from. Bullet allocates and frees small blocks all
// the time in steady play (tree nodes as moving boxes are re-inserted, shapes and objects
// of colliders that come and go), each one a malloc. The pool keeps freed blocks on a free
// list per size class and hands them out again, so once the game has reached its peak of
// objects Bullet allocates nothing. Blocks are never given back before the program ends:
// the pool holds at most what Bullet once held at its peak. Bullet is only used from the
// game's thread, so the lists need no locking. Internal to engine/physics.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hx::physics {

class BulletPool {
 public:
  // Routes Bullet's allocations through the pool; first call only. Must come before Bullet
  // allocates anything, so that every block it frees is one of the pool's.
  static void Install();
  // Counts since the start: blocks asked for, and how many times the heap was asked (for a
  // large block, or a run of small ones).
  static uint64_t requests();
  static uint64_t heapBlocks();

  // The allocation functions themselves (tests).
  static void* Allocate(size_t size);
  static void Free(void* p);
};

}  // namespace hx::physics
