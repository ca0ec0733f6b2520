// SqliteHeap: the memory SQLite works in, kept in blocks of a few sizes that go back on free
// lists instead of to malloc. The store writes while the game plays (a boost's time left,
// once a second), and each write asked malloc for its statement and record buffers four
// times; with the blocks reused, a warm store writes without allocating. Blocks larger than
// the largest size come from malloc and go back to it. Not installed under the sanitizers,
// whose own allocator is what catches a block used after it was freed.
#pragma once

namespace hx {

// Gives SQLite this heap. It can only be given before SQLite's first use in the process;
// false when that has passed, or under a sanitizer (SQLite then keeps malloc).
bool InstallSqliteHeap();
// Whether SQLite works in this heap.
bool SqliteHeapInstalled();

}  // namespace hx
