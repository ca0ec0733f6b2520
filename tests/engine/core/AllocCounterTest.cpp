// The allocation hook sees every way the program reaches the heap: operator new once per
// object, and (where it counts C's allocator) each call of the malloc family, including
// those a C library makes inside itself.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace hx {
namespace {

// Keeps the optimiser from pairing an allocation with its free and dropping both.
void* volatile g_sink = nullptr;

uint64_t Since(uint64_t before) { return AllocCounter::Count() - before; }

TEST(AllocCounter, OperatorNewCountsOncePerAllocation) {
  ASSERT_TRUE(AllocCounter::Installed());
  uint64_t a = AllocCounter::Count();
  auto* one = new int(7);
  g_sink = one;
  EXPECT_EQ(Since(a), 1u) << "new is counted once, even though it goes through malloc";
  delete one;
  a = AllocCounter::Count();
  auto many = std::make_unique<double[]>(100);
  g_sink = many.get();
  EXPECT_EQ(Since(a), 1u);
  a = AllocCounter::Count();
  std::vector<int> v;
  v.reserve(1000);
  EXPECT_EQ(Since(a), 1u);
  a = AllocCounter::Count();
  v.push_back(1);  // within the reserved capacity
  EXPECT_EQ(Since(a), 0u);
}

TEST(AllocCounter, TheMallocFamilyIsCountedCallByCall) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  ASSERT_TRUE(AllocCounter::CountsMalloc()) << "a plain glibc build must count malloc";
#endif
  if (!AllocCounter::CountsMalloc()) GTEST_SKIP() << "malloc belongs to the sanitizer here";
  struct Case {
    const char* what;
    void* (*allocate)();
  };
  const Case cases[] = {
      {"malloc", [] { return std::malloc(24); }},
      {"calloc", [] { return std::calloc(4, 8); }},
      {"realloc of nothing", [] { return std::realloc(nullptr, 40); }},
      {"aligned_alloc", [] { return std::aligned_alloc(64, 128); }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         return posix_memalign(&p, 32, 100) == 0 ? p : nullptr;
       }},
      {"strdup (libc allocating inside itself)", [] { return static_cast<void*>(strdup("a parcel")); }},
  };
  for (const Case& c : cases) {
    const uint64_t a = AllocCounter::Count();
    void* p = c.allocate();
    g_sink = p;
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(Since(a), 1u) << c.what;
    const uint64_t b = AllocCounter::Count();
    std::free(p);
    EXPECT_EQ(Since(b), 0u) << c.what << ": freeing allocates nothing";
  }
  // Growing a block counts as one more allocation; realloc(p, 0) only frees.
  void* p = std::malloc(16);
  g_sink = p;
  uint64_t a = AllocCounter::Count();
  p = std::realloc(p, 4096);
  g_sink = p;
  EXPECT_EQ(Since(a), 1u);
  std::free(p);
  // Memory from the replaced functions behaves like any other.
  char* text = static_cast<char*>(std::calloc(16, 1));
  ASSERT_NE(text, nullptr);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(text[i], 0) << "calloc clears";
  std::strcpy(text, "hexagon");
  text = static_cast<char*>(std::realloc(text, 64));
  EXPECT_STREQ(text, "hexagon") << "realloc keeps the contents";
  std::free(text);
}

// What is allocated inside a driver scope is counted as the driver's as well as in the
// total; outside one, and on another thread while this one is inside, it is the game's.
TEST(AllocCounter, ADriverScopeCountsItsAllocationsApart) {
  struct Case {
    const char* what;
    int depth;  // scopes held around the allocation
    uint64_t driver;
  };
  for (const Case& c : {Case{"outside", 0, 0}, Case{"inside", 1, 1}, Case{"nested", 2, 1}}) {
    const uint64_t a = AllocCounter::Count(), d = AllocCounter::DriverCount();
    {
      std::optional<AllocCounter::InDriver> outer, inner;
      if (c.depth > 0) outer.emplace();
      if (c.depth > 1) inner.emplace();
      auto* one = new int(3);
      g_sink = one;
      delete one;
    }
    EXPECT_EQ(Since(a), 1u) << c.what;
    EXPECT_EQ(AllocCounter::DriverCount() - d, c.driver) << c.what;
  }
  // The scope ends with its block: the next allocation is the game's again.
  uint64_t d = AllocCounter::DriverCount();
  { AllocCounter::InDriver gl; }
  std::vector<int> after(8);
  g_sink = after.data();
  EXPECT_EQ(AllocCounter::DriverCount() - d, 0u);
  // A scope belongs to its thread: the other thread starts before it and allocates while
  // this one holds it.
  std::atomic<int> step{0};
  std::thread other([&step] {
    while (step.load() != 1) std::this_thread::yield();
    auto v = std::make_unique<std::vector<int>>(16);
    g_sink = v.get();
    step.store(2);
  });
  uint64_t fromOther = 0;
  {
    AllocCounter::InDriver gl;
    d = AllocCounter::DriverCount();
    step.store(1);
    while (step.load() != 2) std::this_thread::yield();
    fromOther = AllocCounter::DriverCount() - d;
  }
  other.join();
  EXPECT_EQ(fromOther, 0u) << "another thread's allocations are not inside this thread's scope";
}

// A component that fires a short routine again and again, as a weapon fires its volleys.
class Volleys : public Component {
  HX_TYPE(Volleys, Component)

 public:
  int done = 0;
  Routine Volley() {
    co_await NextFrame();
    ++done;
  }
};

// Where the sanitizer owns the heap, routine frames are left to it (so stale ones are caught).
TEST(AllocCounter, ARoutineStartedAgainAfterTheLastEndedAllocatesNothing) {
  if (!AllocCounter::CountsMalloc()) GTEST_SKIP() << "frames are not recycled under the sanitizer";
  Engine engine;
  auto* v = engine.scene().CreateObject("v")->AddComponent<Volleys>();
  engine.Frame(0.02f);
  v->StartRoutine(v->Volley());  // the first frame of this size, and the runner's own lists
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  ASSERT_EQ(v->done, 1);
  const uint64_t before = AllocCounter::Count();
  for (int i = 0; i < 20; ++i) {
    v->StartRoutine(v->Volley());
    engine.Frame(0.02f);
  }
  EXPECT_EQ(Since(before), 0u);
  EXPECT_EQ(v->done, 21);
}

// A listener that goes inside a raise of the event it listens to (a building locking while
// its event is told) switches its handler off there and then, and the raise takes it out
// of the list afterwards: no copy of the list is made.
TEST(AllocCounter, AHandlerDroppedDuringARaiseAllocatesNothing) {
  Event<int> e;
  int calls = 0;
  std::optional<Connection> self, other;
  Connection first = e.Connect([&](int) {
    ++calls;
    if (other) other->Disconnect();
  });
  self.emplace(e.Connect([&](int) {
    ++calls;
    self->Disconnect();
  }));
  other.emplace(e.Connect([&](int) { ++calls; }));
  const uint64_t before = AllocCounter::Count();
  e.Raise(1);
  EXPECT_EQ(Since(before), 0u);
  EXPECT_EQ(calls, 2);  // the first, then the one that drops itself; the dropped one never
  EXPECT_EQ(e.Count(), 1u);
  EXPECT_FALSE(self->connected());
  EXPECT_FALSE(other->connected());
  e.Raise(2);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace hx
