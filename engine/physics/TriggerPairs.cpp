// Trigger pair bookkeeping and the sending of enter and leave callbacks.
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace hx::physics {

namespace {
// A crowd of a thousand chasing the courier: its touching pairs and a step's worth of
// enters and leaves fit without the lists growing in the middle of play.
constexpr size_t kReservedPairs = 1024;
constexpr size_t kReservedEvents = 512;
}  // namespace

TriggerPairs::TriggerPairs() {
  touching_.reserve(kReservedPairs);
  next_.reserve(kReservedPairs);
  queue_.reserve(kReservedEvents);
}

void TriggerPairs::MakeRoomFor(size_t colliders) {
  if (touching_.capacity() >= colliders) return;
  const size_t room = 2 * colliders;
  touching_.reserve(room);
  next_.reserve(room);
  queue_.reserve(room);  // a step's enters and leaves: as many as the pairs at most, twice
}

TriggerPairs::Pair TriggerPairs::MakePair(ColliderProxy* x, ColliderProxy* y) {
  if (y->serial < x->serial) std::swap(x, y);
  return Pair{(uint64_t{x->serial} << 32) | y->serial, x, y};
}

void TriggerPairs::Touching(ColliderProxy* x, ColliderProxy* y) {
  if (x == y) return;
  next_.push_back(MakePair(x, y));
}

void TriggerPairs::EndStep() {
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end(), [](const Pair& l, const Pair& r) { return l.key == r.key; }),
              next_.end());
  // Two passes over the sorted sets, so that every leave of the step is queued before any enter.
  auto now = next_.begin();
  for (const Pair& p : touching_) {
    while (now != next_.end() && now->key < p.key) ++now;
    if (now == next_.end() || now->key != p.key) {
      --p.a->pairCount;
      --p.b->pairCount;
      Queue(p, false);
    }
  }
  auto before = touching_.begin();
  for (const Pair& p : next_) {
    while (before != touching_.end() && before->key < p.key) ++before;
    if (before == touching_.end() || before->key != p.key) {
      ++p.a->pairCount;
      ++p.b->pairCount;
      Queue(p, true);
    }
  }
  touching_.swap(next_);
}

void TriggerPairs::Drop(ColliderProxy* c, bool notify) {
  if (c->pairCount == 0) return;
  size_t w = 0;
  for (const Pair& p : touching_) {
    if (p.a != c && p.b != c) {
      touching_[w++] = p;
      continue;
    }
    --p.a->pairCount;
    --p.b->pairCount;
    if (notify) QueueLeave(p);
  }
  touching_.resize(w);
}

void TriggerPairs::Clear() {
  for (const Pair& p : touching_) p.a->pairCount = p.b->pairCount = 0;
  touching_.clear();
  next_.clear();
  queue_.clear();
  cursor_ = 0;
}

void TriggerPairs::Queue(const Pair& p, bool enter) {
  queue_.push_back(Event{p.a->handle, p.b->handle, p.key, enter, false});
}

// An enter still waiting to be sent and its leave cancel out: neither is sent.
void TriggerPairs::QueueLeave(const Pair& p) {
  for (size_t i = dispatching_ ? cursor_ + 1 : 0; i < queue_.size(); ++i) {
    Event& e = queue_[i];
    if (e.key == p.key && e.enter && !e.cancelled) {
      e.cancelled = true;
      return;
    }
  }
  Queue(p, false);
}

void TriggerPairs::Dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  for (cursor_ = 0; cursor_ < queue_.size(); ++cursor_) {
    const Event e = queue_[cursor_];  // the queue may grow while this one is sent
    if (e.cancelled) continue;
    Send(e.a, e.b, e.enter);
    Send(e.b, e.a, e.enter);
  }
  queue_.clear();
  cursor_ = 0;
  dispatching_ = false;
}

// To the collider's own object, and to its Rigidbody's object when that is another one.
void TriggerPairs::Send(Handle self, Handle other, bool enter) {
  auto* c = static_cast<Collider*>(Object::Resolve(self));
  if (!c || !Object::Resolve(other)) return;
  GameObject& own = c->gameObject();
  Rigidbody* body = c->attachedRigidbody();
  Handle bodyObject = body && &body->gameObject() != &own ? body->gameObject().GetHandle() : Handle{};
  SendTo(own, self, other, enter);
  if (auto* go = static_cast<GameObject*>(Object::Resolve(bodyObject))) SendTo(*go, self, other, enter);
}

// Objects being destroyed or deactivated hear nothing, even from the leaves their own end causes.
void TriggerPairs::SendTo(GameObject& target, Handle self, Handle other, bool enter) {
  if (target.destroying() || !target.activeInHierarchy()) return;
  targets_.clear();
  for (const auto& comp : target.components()) targets_.push_back(comp->GetHandle());
  for (Handle h : targets_) {
    auto* comp = static_cast<Component*>(Object::Resolve(h));
    if (!comp || !comp->isActiveAndEnabled() || comp->destroying()) continue;
    // Either collider may have been deleted by what an earlier callback did.
    auto* o = static_cast<Collider*>(Object::Resolve(other));
    if (!o || !Object::Resolve(self)) return;
    if (enter) comp->OnTriggerEnter(*o);
    else comp->OnTriggerExit(*o);
  }
}

}  // namespace hx::physics
