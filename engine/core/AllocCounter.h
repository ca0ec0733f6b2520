// Heap allocation counter. Programs that link the hook (hx_alloc_hook) count every global
// operator new and, on glibc, every call of the malloc family (malloc, calloc, realloc, the
// aligned ones), so libraries that allocate in C (Bullet, stb, SQLite, the GL driver) are
// seen too. Elsewhere the count stays 0 and Installed() is false.
//
// Allocations made while the allocating thread is inside a graphics driver call (an InDriver
// scope around the GL call) are counted apart as well, so a figure can say how many of a
// frame's allocations are the game's own and how many the driver makes behind its API.
#pragma once

#include <cstdint>

namespace hx {

namespace alloc_detail {
// How deep the thread is in InDriver scopes; constant-initialised, so reading it from the
// allocator itself never allocates.
inline constinit thread_local int driverDepth = 0;
}  // namespace alloc_detail

struct AllocCounter {
  // Every allocation: the game's and the driver's.
  static uint64_t Count();
  // Those made inside an InDriver scope.
  static uint64_t DriverCount();
  static bool Installed();
  // Whether C's malloc family is counted as well as operator new (not under a sanitizer,
  // which owns malloc itself, nor in the browser).
  static bool CountsMalloc();

  // Held around a GL call (a draw, a buffer upload, a clear, the swap): what the driver
  // allocates inside it is its own. Only the call itself goes inside, never code of ours
  // that could allocate, so the game's count is never flattered.
  class InDriver {
   public:
    InDriver() noexcept { ++alloc_detail::driverDepth; }
    ~InDriver() { --alloc_detail::driverDepth; }
    InDriver(const InDriver&) = delete;
    InDriver& operator=(const InDriver&) = delete;
  };
};

}  // namespace hx
