// EnabledList<T>: the enabled instances of one component type, which a system walks every
// frame (the renderers of a pass, the cameras, the canvases). A component joins in OnEnable
// and leaves in OnDisable through a Slot it holds, which remembers its place: joining and
// leaving cost no search, an instance is never listed twice, and a Slot that is destroyed
// (a component deleted without callbacks) takes its instance off the list, so the list
// never holds a dead pointer. The list keeps the order of enabling, or, made Unordered, fills
// a leaving instance's place with the last one (constant time for long lists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx {

template <class T>
class EnabledList {
 public:
  enum class Order { Kept, Unordered };

  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() {
      if (list_) list_->Remove(*this);
    }
    bool listed() const { return list_ != nullptr; }

   private:
    friend class EnabledList;
    EnabledList* list_ = nullptr;
    size_t index_ = 0;
  };

  explicit EnabledList(Order order = Order::Kept) : order_(order) {}
  // A list that goes first (static lists at exit) leaves its slots unlisted, not dangling.
  ~EnabledList() {
    for (Slot* s : slots_) s->list_ = nullptr;
  }
  EnabledList(const EnabledList&) = delete;
  EnabledList& operator=(const EnabledList&) = delete;

  const std::vector<T*>& items() const { return items_; }
  // Changes whenever the list does, for systems that cache something built from it.
  uint64_t version() const { return version_; }

  // At the end; nothing when the slot is already listed.
  void Add(T* item, Slot& slot) {
    if (slot.list_) return;
    slot.list_ = this;
    slot.index_ = items_.size();
    items_.push_back(item);
    slots_.push_back(&slot);
    ++version_;
  }

  // Nothing when the slot is not listed.
  void Remove(Slot& slot) {
    if (slot.list_ != this) return;
    const size_t i = slot.index_;
    if (order_ == Order::Unordered) {
      items_[i] = items_.back();
      slots_[i] = slots_.back();
      slots_[i]->index_ = i;
      items_.pop_back();
      slots_.pop_back();
    } else {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
      for (size_t j = i; j < slots_.size(); ++j) slots_[j]->index_ = j;
    }
    slot.list_ = nullptr;
    ++version_;
  }

 private:
  Order order_;
  std::vector<T*> items_;
  std::vector<Slot*> slots_;
  uint64_t version_ = 0;
};

}  // namespace hx
