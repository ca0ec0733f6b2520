// Heap allocation counter. Programs that link the hook (hx_alloc_hook) count every global
// operator new and, on glibc, every call of the malloc family (malloc, calloc, realloc, the
// aligned ones), so libraries that allocate in C (Bullet, stb, SQLite, the GL driver) are
// seen too. Elsewhere the count stays 0 and Installed() is false.
#pragma once

#include <cstdint>

namespace hx {

struct AllocCounter {
  static uint64_t Count();
  static bool Installed();
  // Whether C's malloc family is counted as well as operator new (not under a sanitizer,
  // which owns malloc itself, nor in the browser).
  static bool CountsMalloc();
};

}  // namespace hx
