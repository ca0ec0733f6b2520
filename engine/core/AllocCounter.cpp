// Replaces the global allocation functions to count them. Relaxed atomics: the game is
// single-threaded, but library threads (audio, Mesa) may allocate too.
//
// On glibc the C allocator is replaced as well, forwarding to glibc's own entry points
// (__libc_malloc and friends), and operator new goes through that malloc, so each
// allocation is counted exactly once whichever way it was asked for. A sanitizer
// replaces malloc itself, and emscripten's libc has no such entry points: there only
// operator new is counted.
#include "engine/core/AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define HX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HX_SANITIZED 1
#endif
#if defined(__GLIBC__) && !defined(HX_SANITIZED) && !defined(__EMSCRIPTEN__)
#define HX_COUNT_MALLOC 1
#endif

namespace {
std::atomic<uint64_t> g_allocs{0};
std::atomic<uint64_t> g_driverAllocs{0};

inline void Counted() {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (hx::alloc_detail::driverDepth > 0) g_driverAllocs.fetch_add(1, std::memory_order_relaxed);
}

#ifdef HX_COUNT_MALLOC
// malloc counts; operator new must not count a second time.
inline void CountedNew() {}
#else
inline void CountedNew() { Counted(); }
#endif

void* Allocate(std::size_t size) {
  CountedNew();
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  CountedNew();
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

#ifdef HX_COUNT_MALLOC
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
  Counted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Counted();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (size != 0 || !p) Counted();  // realloc(p, 0) only frees
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t size) {
  Counted();
  return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) {
  Counted();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  Counted();
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t size) {
  Counted();
  return __libc_valloc(size);
}
void* pvalloc(size_t size) {
  Counted();
  return __libc_pvalloc(size);
}
}
#endif

namespace hx {
uint64_t AllocCounter::Count() { return g_allocs.load(std::memory_order_relaxed); }
uint64_t AllocCounter::DriverCount() { return g_driverAllocs.load(std::memory_order_relaxed); }
bool AllocCounter::Installed() { return true; }
bool AllocCounter::CountsMalloc() {
#ifdef HX_COUNT_MALLOC
  return true;
#else
  return false;
#endif
}
}  // namespace hx

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
