// The slot table behind references. Slots are reused through a free list; the generation
// counter makes a stale handle miss even after its slot has a new tenant.
#include "engine/core/Object.h"

#include <vector>

namespace hx {
namespace {

using detail::Slot;

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty forever
  std::vector<uint32_t> free;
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

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace hx
