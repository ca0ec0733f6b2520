// TriggerPairs: which trigger pairs touch, step after step, and the enter and leave
// callbacks that follow from it. The Bullet side reports every touching pair of a step;
// the set is sorted and compared with the previous step's, and the differences are queued
// (leaves first) and then sent. Sending never nests: a callback that causes more events
// (by disabling a collider, say) only queues them, and they go out after the current ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace hx {
class GameObject;
}

namespace hx::physics {

struct ColliderProxy;

class TriggerPairs {
 public:
  TriggerPairs();
  void BeginStep() { next_.clear(); }
  // A pair touches in this step; repeats are fine.
  void Touching(ColliderProxy* x, ColliderProxy* y);
  // Compares with the previous step and queues the leaves, then the enters.
  void EndStep();
  // `c` is going away: its pairs end now, with leaves queued when `notify`.
  void Drop(ColliderProxy* c, bool notify);
  // Forgets every pair and queued event, without callbacks.
  void Clear();
  // Sends what is queued (unless already sending, further up the stack).
  void Dispatch();

  size_t touchingCount() const { return touching_.size(); }
  // Room for as many touching pairs (and a step's enters and leaves) as there are
  // colliders, made (by doubling) when a collider joins, so that a crowd closing in later
  // does not grow the lists in the middle of play.
  void MakeRoomFor(size_t colliders);

 private:
  struct Pair {
    uint64_t key;  // both serials, the smaller one high
    ColliderProxy* a;
    ColliderProxy* b;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  struct Event {
    Handle a, b;
    uint64_t key;
    bool enter;
    bool cancelled;
  };

  static Pair MakePair(ColliderProxy* x, ColliderProxy* y);
  void Queue(const Pair& p, bool enter);
  void QueueLeave(const Pair& p);
  void Send(Handle self, Handle other, bool enter);
  void SendTo(GameObject& target, Handle self, Handle other, bool enter);

  std::vector<Pair> touching_;  // sorted by key
  std::vector<Pair> next_;
  std::vector<Event> queue_;
  size_t cursor_ = 0;
  bool dispatching_ = false;
  std::vector<Handle> targets_;
};

}  // namespace hx::physics
