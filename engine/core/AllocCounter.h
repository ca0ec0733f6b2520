// Heap allocation counter. Programs that link the hook (hx_alloc_hook) count every global
// operator new; elsewhere the count stays 0 and Installed() is false.
#pragma once

#include <cstdint>

namespace hx {

struct AllocCounter {
  static uint64_t Count();
  static bool Installed();
};

}  // namespace hx
