// Event<Args...>: a multicast callback list. Handlers run synchronously in the order they
// were added. A raise works on the list as it stood when the raise began: a handler added
// during it is not called, and a removal during it takes effect from the next raise. Member
// handlers are added and removed by (object, member function).
#pragma once

#include <cstdint>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace hx {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  // Copying a model must not copy who listens to it.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // Adds a free handler; the returned id removes it.
  uint64_t Add(Fn fn) {
    uint64_t id = ++nextId_;
    Mutate().push_back(Handler{std::move(fn), nullptr, {}, id});
    return id;
  }

  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    Handler h{[object, method](Args... args) { (object->*method)(args...); }, object, KeyOf(method), ++nextId_};
    Mutate().push_back(std::move(h));
  }

  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    if (!list_) return;
    Key key = KeyOf(method);
    const void* obj = object;
    auto& l = *list_;
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].object == obj && l[i].key == key) {
        Mutate().erase(list_->begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  void Remove(uint64_t id) {
    if (!list_) return;
    auto& l = *list_;
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].id == id) {
        Mutate().erase(list_->begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  void Clear() { list_.reset(); }
  size_t Count() const { return list_ ? list_->size() : 0; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) const {
    if (!list_) return;
    std::shared_ptr<const std::vector<Handler>> snapshot = list_;  // no copy unless mutated
    for (const Handler& h : *snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  using Key = std::array<unsigned char, sizeof(void (Event::*)())>;
  struct Handler {
    Fn fn;
    const void* object;
    Key key;
    uint64_t id;
  };

  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }

  // Copy-on-write: a raise in progress keeps the list it started with.
  std::vector<Handler>& Mutate() {
    if (!list_)
      list_ = std::make_shared<std::vector<Handler>>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<std::vector<Handler>>(*list_);
    return *list_;
  }

  std::shared_ptr<std::vector<Handler>> list_;
  uint64_t nextId_ = 0;
};

}  // namespace hx
