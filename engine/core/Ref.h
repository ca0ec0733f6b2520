// Ref<T>: a reference to an engine object that turns empty when the object is destroyed.
// Copying is free (two integers); reading resolves through the slot table, so game code may
// keep Refs across frames where a raw pointer would dangle.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace hx {

// The part every Ref shares, so scene-data code can read and remap references untyped.
struct RefBase {
  Handle handle;
  Object* GetObject() const { return Object::Resolve(handle); }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { handle = object ? static_cast<const Object*>(object)->GetHandle() : Handle{}; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

}  // namespace hx
