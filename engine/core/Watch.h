// Watch: tells a holder of cached addresses the moment they may no longer be used. A hot loop
// that reads its objects through References pays a look-up in the slot table for each one,
// each time; keeping the addresses instead is sound only while the objects live and what they
// hand out stands. A Watch links one object to one holder's `fresh` flag, which is cleared the
// moment the object is destroyed (before its memory goes) or declares that what it hands out
// changed (Notify). The holder then reads everything afresh through its References, and until
// then reads nothing but its own memory: a crowd that never changes shape pays no look-ups.
//
// The object's watches hang in a list beside its slot; a watch reset or destroyed first
// unlinks itself, so neither side is ever left pointing at freed memory. A copy of a watch
// watches nothing: a copied holder reads afresh. Watches are not moved once set (keep them in
// the holder itself, not in a growing container).
#pragma once

#include "engine/core/Object.h"

namespace hx {

class Watch {
 public:
  Watch() = default;
  Watch(const Watch&) {}
  Watch& operator=(const Watch& other) {
    if (this != &other) Reset();
    return *this;
  }
  ~Watch() { Reset(); }

  // Watches `object` (nothing for nullptr) for the holder whose flag is `fresh`.
  void Set(Object* object, bool& fresh);
  void Reset();
  Object* object() const { return object_; }

  // Clears the flag of every holder watching `object`; they keep watching it.
  static void Notify(const Object& object);
  // How many watches hang on `object` (for tests).
  static int CountOn(const Object& object);

 private:
  friend class Object;
  // The object is being destroyed: every holder is told and every watch let go.
  static void ObjectGone(Watch* first);

  Object* object_ = nullptr;
  bool* fresh_ = nullptr;
  Watch* next_ = nullptr;
  Watch* prev_ = nullptr;
};

}  // namespace hx
