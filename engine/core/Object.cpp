// The slot table behind references. Slots are reused through a free list; the generation
// counter makes a stale handle miss even after its slot has a new tenant.
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Watch.h"

namespace hx {
namespace {

using detail::Slot;

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty forever
  std::vector<uint32_t> free;
  std::vector<Watch*> watches;  // by slot, grown on the first watch of a slot beyond its end
  uint32_t live = 0;
};

SlotTable& Table() {
  static SlotTable* table = new SlotTable();  // never destroyed: objects may outlive statics
  return *table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    detail::gSlots = t.slots.data();
    detail::gSlotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = this;
  handle_ = Handle{index, t.slots[index].generation};
  ++t.live;
}

Watch*& detail::WatchListOf(uint32_t index) {
  SlotTable& t = Table();
  if (t.watches.size() <= index) t.watches.resize(t.slots.size(), nullptr);
  t.slots[index].watched = 1;
  return t.watches[index];
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[handle_.index];
  if (s.watched) {
    // Told before the slot empties: a holder's References still name this object, and it
    // reads them afresh only after it has learned the object is gone.
    Watch* first = t.watches[handle_.index];
    t.watches[handle_.index] = nullptr;
    s.watched = 0;
    Watch::ObjectGone(first);
  }
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace hx
