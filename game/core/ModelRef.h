// ModelRef<T>: a reference to a plain model held inside a component (a currency model
// inside the game model). The model dies with its component, so the reference keeps the
// component's engine handle and answers nullptr once that component is gone, the way an
// engine reference does for objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hexpress {

template <class T>
class ModelRef {
 public:
  ModelRef() = default;
  ModelRef(hx::Component* owner, T* model) : owner_(owner), model_(owner ? model : nullptr) {}

  T* Get() const { return owner_.Get() ? model_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  hx::Ref<hx::Component> owner_;
  T* model_ = nullptr;
};

}  // namespace hexpress
