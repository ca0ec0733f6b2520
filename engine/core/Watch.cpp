// Watch: the per-object lists of watches, linked through the watches themselves, so setting
// one allocates nothing (the list heads grow with the slot table, once).
#include "engine/core/Watch.h"

namespace hx {

void Watch::Set(Object* object, bool& fresh) {
  Reset();
  if (!object) return;
  Watch*& first = detail::WatchListOf(object->GetHandle().index);
  object_ = object;
  fresh_ = &fresh;
  next_ = first;
  prev_ = nullptr;
  if (first) first->prev_ = this;
  first = this;
}

void Watch::Reset() {
  if (!object_) return;
  if (prev_) prev_->next_ = next_;
  else detail::WatchListOf(object_->GetHandle().index) = next_;
  if (next_) next_->prev_ = prev_;
  object_ = nullptr;
  fresh_ = nullptr;
  next_ = prev_ = nullptr;
}

void Watch::Notify(const Object& object) {
  if (!detail::Watched(object.GetHandle().index)) return;
  for (Watch* w = detail::WatchListOf(object.GetHandle().index); w; w = w->next_) *w->fresh_ = false;
}

int Watch::CountOn(const Object& object) {
  if (!detail::Watched(object.GetHandle().index)) return 0;
  int n = 0;
  for (Watch* w = detail::WatchListOf(object.GetHandle().index); w; w = w->next_) ++n;
  return n;
}

void Watch::ObjectGone(Watch* first) {
  for (Watch* w = first; w;) {
    Watch* next = w->next_;
    *w->fresh_ = false;
    w->object_ = nullptr;
    w->fresh_ = nullptr;
    w->next_ = w->prev_ = nullptr;
    w = next;
  }
}

}  // namespace hx
