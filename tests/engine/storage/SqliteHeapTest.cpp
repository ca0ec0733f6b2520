// SQLite's heap: blocks of every size SQLite asks for are at least that large and keep their
// contents when resized, freed blocks are handed out again without asking malloc, and a warm
// store that writes every frame (as a boost's time left is written) allocates nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AllocCounter.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteHeap.h"
#include "tests/engine/storage/StoreFolder.h"

namespace hx {
namespace {

// The first store of the process gives SQLite the heap (before SQLite's first use).
class SqliteHeapTest : public storage_test::StoreFolderTest {
 protected:
  void SetUp() override {
    StoreFolderTest::SetUp();
    store_ = std::make_unique<Settings>(dir_.string());
    if (!SqliteHeapInstalled()) GTEST_SKIP() << "SQLite keeps malloc here (a sanitizer build)";
  }
  void TearDown() override {
    store_.reset();
    StoreFolderTest::TearDown();
  }
  std::unique_ptr<Settings> store_;
};

TEST_F(SqliteHeapTest, BlocksAreLargeEnoughAndKeepTheirContentsWhenResized) {
  // Around each class edge (32 bytes to 16 KB with a 16-byte header) and past the largest.
  const int sizes[] = {1, 15, 16, 17, 48, 49, 100, 4080, 4081, 16368, 16369, 100000};
  for (const int n : sizes) {
    auto fill = [n](int i) { return static_cast<unsigned char>(i * 7 + n); };
    auto* p = static_cast<unsigned char*>(sqlite3_malloc(n));
    ASSERT_NE(p, nullptr) << n;
    ASSERT_GE(sqlite3_msize(p), sqlite3_uint64(n)) << n;
    for (int i = 0; i < n; ++i) p[i] = fill(i);
    int kept = n;  // the bytes that must have come through every resize so far
    for (const int to : {n / 2 + 1, n + 1, 3 * n + 40}) {
      auto* q = static_cast<unsigned char*>(sqlite3_realloc(p, to));
      ASSERT_NE(q, nullptr) << n << " -> " << to;
      ASSERT_GE(sqlite3_msize(q), sqlite3_uint64(to));
      kept = std::min(kept, to);
      for (int i = 0; i < kept; ++i) ASSERT_EQ(q[i], fill(i)) << n << " -> " << to << " at " << i;
      p = q;
    }
    sqlite3_free(p);
  }
}

TEST_F(SqliteHeapTest, AFreedBlockIsHandedOutAgainWithoutMalloc) {
  if (!AllocCounter::Installed() || !AllocCounter::CountsMalloc()) GTEST_SKIP() << "malloc is not counted here";
  for (int n : {24, 400, 5000}) {
    sqlite3_free(sqlite3_malloc(n));  // one block of the class on the free list
    const uint64_t before = AllocCounter::Count();
    void* p = sqlite3_malloc(n);
    sqlite3_free(p);
    EXPECT_EQ(AllocCounter::Count() - before, 0u) << n;
  }
  // Past the largest class a block is malloc's, and goes back to it.
  const uint64_t before = AllocCounter::Count();
  sqlite3_free(sqlite3_malloc(100000));
  EXPECT_EQ(AllocCounter::Count() - before, 1u);
}

TEST_F(SqliteHeapTest, AWarmStoreWritesWithoutAllocating) {
  if (!AllocCounter::Installed() || !AllocCounter::CountsMalloc()) GTEST_SKIP() << "malloc is not counted here";
  const std::string key = "boostTimeLeft";
  for (int i = 0; i < 20; ++i) store_->SetFloat(key, float(i));  // the file, its cache, the statements
  const uint64_t before = AllocCounter::Count();
  for (int i = 0; i < 100; ++i) store_->SetFloat(key, 30.0f - float(i) * 0.25f);
  EXPECT_EQ(AllocCounter::Count() - before, 0u);
  // And every write reached the file.
  store_.reset();
  Settings reopened(dir_.string());
  EXPECT_FLOAT_EQ(reopened.GetFloat(key, -1), 30.0f - 99 * 0.25f);
}

}  // namespace
}  // namespace hx
