// Checks of engine invariants that fail soft: when the condition does not hold, one error
// line names the check, the function, the file and the line, and the function returns a
// safe value the caller can go on with, so a broken invariant shows up in the log (and in
// tests that capture it) instead of taking the game down.
//   HX_CHECK_RETURN(index < items.size(), nullptr);
//   HX_CHECK_RETURN_VOID(target != nullptr);
#pragma once

#include "engine/core/Log.h"

namespace hx::detail {
// "<function>: check failed: <condition> (<file>:<line>)"
void LogCheckFailed(const char* function, const char* file, int line, const char* condition);
}  // namespace hx::detail

#define HX_CHECK_RETURN(condition, value)                                     \
  do {                                                                        \
    if (!(condition)) [[unlikely]] {                                          \
      ::hx::detail::LogCheckFailed(__func__, __FILE__, __LINE__, #condition); \
      return value;                                                           \
    }                                                                         \
  } while (false)

#define HX_CHECK_RETURN_VOID(condition)                                       \
  do {                                                                        \
    if (!(condition)) [[unlikely]] {                                          \
      ::hx::detail::LogCheckFailed(__func__, __FILE__, __LINE__, #condition); \
      return;                                                                 \
    }                                                                         \
  } while (false)
