// Size classes of 16 bytes up to 1 KiB; larger blocks (arrays that grow) go straight to
// the heap and back. Each block carries a 16-byte header with its class, which keeps the
// payload as aligned as malloc's own (Bullet aligns further inside what it gets). A class
// that runs dry takes a run of blocks from the heap at once, some 4 KiB of them: the next
// peak of that size (a few more bodies or tree nodes than ever before, in the middle of
// play) is then most likely met from the run, not the heap.
#include "engine/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace hx::physics {
namespace {

constexpr size_t kHeader = 16;
constexpr size_t kGrain = 16;
constexpr size_t kClasses = 64;  // up to 64 * 16 = 1024 bytes
constexpr uint32_t kLarge = 0xFFFFFFFFu;
constexpr size_t kRunBytes = 4096;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* g_free[kClasses] = {};
uint64_t g_requests = 0;
uint64_t g_heapBlocks = 0;
bool g_installed = false;

}  // namespace

void* BulletPool::Allocate(size_t size) {
  ++g_requests;
  const size_t cls = size == 0 ? 0 : (size - 1) / kGrain;
  if (cls < kClasses) {
    if (FreeBlock* b = g_free[cls]) {
      g_free[cls] = b->next;
      return b;
    }
  }
  if (cls >= kClasses) {
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (!raw) return nullptr;
    ++g_heapBlocks;
    *reinterpret_cast<uint32_t*>(raw) = kLarge;
    return raw + kHeader;
  }
  // A run of blocks: the first is handed out, the rest go on the free list.
  const size_t stride = kHeader + (cls + 1) * kGrain;
  const size_t count = std::max<size_t>(2, kRunBytes / stride);
  auto* run = static_cast<unsigned char*>(std::malloc(stride * count));
  if (!run) return nullptr;
  ++g_heapBlocks;
  for (size_t i = 0; i < count; ++i) *reinterpret_cast<uint32_t*>(run + i * stride) = uint32_t(cls);
  for (size_t i = count - 1; i > 0; --i) {
    auto* b = reinterpret_cast<FreeBlock*>(run + i * stride + kHeader);
    b->next = g_free[cls];
    g_free[cls] = b;
  }
  return run + kHeader;
}

void BulletPool::Free(void* p) {
  if (!p) return;
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  const uint32_t cls = *reinterpret_cast<uint32_t*>(raw);
  if (cls == kLarge) {
    std::free(raw);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_free[cls];
  g_free[cls] = b;
}

void BulletPool::Install() {
  if (g_installed) return;
  g_installed = true;
  btAlignedAllocSetCustom(&BulletPool::Allocate, &BulletPool::Free);
}

uint64_t BulletPool::requests() { return g_requests; }
uint64_t BulletPool::heapBlocks() { return g_heapBlocks; }

}  // namespace hx::physics
