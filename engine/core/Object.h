// Base of every engine object that game code can hold a reference to (scene objects and
// components). Each object owns a slot in a process-wide table; a reference stores the slot
// and its generation, so it turns empty the moment the object is deleted and never dangles.
#pragma once

#include <cstdint>

namespace hx {

struct Handle {
  uint32_t index = 0;  // 0 is the empty handle
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Object;
class Watch;

namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t watched = 0;  // a Watch hangs on this object (fills what would be padding)
};
// The slot table's array and length as they stand (updated whenever the table grows).
inline constinit const Slot* gSlots = nullptr;
inline constinit uint32_t gSlotCount = 0;
// The head of the list of watches on the object in slot `index` (see Watch); taking it marks
// the slot watched.
Watch*& WatchListOf(uint32_t index);
inline bool Watched(uint32_t index) { return index < gSlotCount && gSlots[index].watched != 0; }
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }
  // The live object behind a handle, or nullptr once it has been deleted. Inline: every
  // reference read in every hot loop comes through here.
  static Object* Resolve(Handle h);
  // Live objects right now (for leak checks in tests).
  static uint32_t LiveCount();

 private:
  Handle handle_;
};

inline Object* Object::Resolve(Handle h) {
  if (h.index == 0 || h.index >= detail::gSlotCount) return nullptr;
  const detail::Slot& s = detail::gSlots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace hx
