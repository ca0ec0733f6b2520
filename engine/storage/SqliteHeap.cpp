// Size classes on free lists, behind SQLite's memory interface.
#include "engine/storage/SqliteHeap.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define HX_SQLITE_KEEPS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define HX_SQLITE_KEEPS_MALLOC 1
#endif
#endif

namespace hx {

namespace {

bool gInstalled = false;

#if !defined(HX_SQLITE_KEEPS_MALLOC)

// Each block starts with its usable size; 16 bytes keep what follows aligned as malloc's is.
constexpr size_t kHeader = 16;
constexpr size_t kSmallest = 32;  // whole blocks, the header included
constexpr int kClasses = 10;      // 32 bytes to 16 KB: records, statements, cache pages

struct FreeBlock {
  FreeBlock* next;
};

// SQLite may be used from more than one thread; the lock is never contended in the game.
std::mutex gLock;
FreeBlock* gFree[kClasses] = {};

size_t ClassSize(int c) { return kSmallest << c; }

// The smallest class a block of `total` bytes fits, or -1 when it is larger than all.
int ClassOf(size_t total) {
  for (int c = 0; c < kClasses; ++c)
    if (total <= ClassSize(c)) return c;
  return -1;
}

char* BlockOf(void* p) { return static_cast<char*>(p) - kHeader; }
size_t Usable(void* p) { return *reinterpret_cast<size_t*>(BlockOf(p)); }

void* Allocate(int n) {
  if (n <= 0) return nullptr;
  const size_t total = size_t(n) + kHeader;
  const int c = ClassOf(total);
  const size_t size = c >= 0 ? ClassSize(c) : total;
  void* block = nullptr;
  if (c >= 0) {
    std::lock_guard<std::mutex> lock(gLock);
    if (FreeBlock* f = gFree[c]) {
      gFree[c] = f->next;
      block = f;
    }
  }
  if (!block) block = std::malloc(size);
  if (!block) return nullptr;
  *static_cast<size_t*>(block) = size - kHeader;
  return static_cast<char*>(block) + kHeader;
}

// A block of a class size went out from a free list or for one; any other size is malloc's.
void Release(void* p) {
  if (!p) return;
  const size_t total = Usable(p) + kHeader;
  const int c = ClassOf(total);
  if (c < 0 || ClassSize(c) != total) {
    std::free(BlockOf(p));
    return;
  }
  std::lock_guard<std::mutex> lock(gLock);
  auto* f = reinterpret_cast<FreeBlock*>(BlockOf(p));
  f->next = gFree[c];
  gFree[c] = f;
}

int SizeOf(void* p) { return p ? int(Usable(p)) : 0; }

void* Resize(void* p, int n) {
  if (!p) return Allocate(n);
  if (n <= SizeOf(p)) return p;  // it fits already (SQLite reads the size it really has)
  void* q = Allocate(n);
  if (!q) return nullptr;  // the old block stays SQLite's, as realloc's would
  std::memcpy(q, p, Usable(p));
  Release(p);
  return q;
}

int Roundup(int n) {
  const int c = ClassOf(size_t(n) + kHeader);
  return c >= 0 ? int(ClassSize(c) - kHeader) : n;
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}
#endif

}  // namespace

bool InstallSqliteHeap() {
#if defined(HX_SQLITE_KEEPS_MALLOC)
  return false;
#else
  static const sqlite3_mem_methods methods{Allocate, Release, Resize, SizeOf, Roundup, Init, Shutdown, nullptr};
  if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK) gInstalled = true;
  return gInstalled;
#endif
}

bool SqliteHeapInstalled() { return gInstalled; }

}  // namespace hx
