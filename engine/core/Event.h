// Event<Args...>: a multicast callback list. Handlers run synchronously in the order they
// were added. A raise works on the list as it stood when the raise began: a handler added
// during it is not called by it.
//
// Listening. A component listens with `Listen(event, &MyComponent::OnThing)` (Component.h):
// the component owns the connection and the engine drops it just before the component's
// OnDestroy, so there is nothing to remove by hand. Code that is not a component keeps the
// scoped `Connection` that `Connect` returns; it disconnects when it is destroyed or
// reassigned. A dropped connection is never called again, not even by a raise already in
// progress, so a listener may die inside a raise; a connection may also outlive its event.
//
// The older `Add`/`Remove` pair stays for code that predates connections: a removal by
// (object, member function) or by id during a raise takes effect from the next raise.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace hx {

namespace detail {
// The part of an event that its connections reach; it dies with the event.
class EventState {
 public:
  virtual ~EventState() = default;
  virtual void Disconnect(uint64_t id) = 0;
  virtual bool Has(uint64_t id) const = 0;
};
}  // namespace detail

// A scoped connection of one handler to one event. Move-only; empty when default-made.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventState> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  Connection(Connection&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) { other.id_ = 0; }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      state_ = std::move(other.state_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (id_ == 0) return;
    if (std::shared_ptr<detail::EventState> s = state_.lock()) s->Disconnect(id_);
    state_.reset();
    id_ = 0;
  }
  // The event still exists and still calls this handler.
  bool connected() const {
    if (id_ == 0) return false;
    std::shared_ptr<detail::EventState> s = state_.lock();
    return s && s->Has(id_);
  }

 private:
  std::weak_ptr<detail::EventState> state_;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  // Copying a model must not copy who listens to it.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // Connects a handler until the returned connection is dropped.
  [[nodiscard]] Connection Connect(Fn fn) {
    uint64_t id = Push(std::move(fn), nullptr, Key{});
    return Connection(state_, id);
  }
  template <class C>
  [[nodiscard]] Connection Connect(C* object, void (C::*method)(Args...)) {
    return Connect([object, method](Args... args) { (object->*method)(args...); });
  }

  // Adds a free handler; the returned id removes it.
  uint64_t Add(Fn fn) { return Push(std::move(fn), nullptr, Key{}); }

  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    Push([object, method](Args... args) { (object->*method)(args...); }, object, KeyOf(method));
  }

  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    if (!state_) return;
    state_->RemoveFirst([key = KeyOf(method), obj = static_cast<const void*>(object)](
                            const Slot& s) { return s.object == obj && s.key == key; },
                        false);
  }

  void Remove(uint64_t id) {
    if (state_) state_->RemoveFirst([id](const Slot& s) { return s.id == id; }, false);
  }

  // Drops every handler; connections to them turn empty.
  void Clear() {
    if (!state_ || !state_->list) return;
    for (const auto& s : *state_->list) s->live = false;
    state_->list.reset();
    state_->dead = 0;
  }
  size_t Count() const { return state_ && state_->list ? state_->list->size() - state_->dead : 0; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) const {
    if (!state_ || !state_->list) return;
    // The snapshot keeps the list (and every handler in it) alive even if a handler
    // destroys the event or its own listener; no copy is made unless the list changes. The
    // state is held too: handlers dropped meanwhile are taken out of the list after the
    // walk, in place, once no other raise walks it.
    const std::shared_ptr<State> state = state_;
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> snapshot = state->list;
    for (const std::shared_ptr<Slot>& s : *snapshot)
      if (s->live) s->fn(args...);
    if (state->dead && state->list == snapshot && snapshot.use_count() == 2) state->Purge();
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  using Key = std::array<unsigned char, sizeof(void (Event::*)())>;
  struct Slot {
    Fn fn;
    const void* object;
    Key key;
    uint64_t id;
    bool live = true;  // false once disconnected: a raise in progress skips it
  };

  struct State final : detail::EventState {
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> list;
    uint64_t nextId = 0;
    // Slots dropped during a raise and left in the list, switched off, until it ends (taking
    // them out then needs no copy of the list; a crowd's listeners come and go mid-raise).
    size_t dead = 0;

    // Copy-on-write: a raise in progress keeps the list it started with. A copy leaves the
    // dropped slots behind.
    std::vector<std::shared_ptr<Slot>>& Mutate() {
      if (!list) {
        list = std::make_shared<std::vector<std::shared_ptr<Slot>>>();
      } else if (list.use_count() > 1) {
        auto copy = std::make_shared<std::vector<std::shared_ptr<Slot>>>();
        copy->reserve(list->size() - dead);
        for (const auto& s : *list)
          if (s->live) copy->push_back(s);
        list = std::move(copy);
        dead = 0;
      }
      return *list;
    }
    void Purge() {
      std::erase_if(*list, [](const std::shared_ptr<Slot>& s) { return !s->live; });
      dead = 0;
    }
    template <class Match>
    void RemoveFirst(Match match, bool skipAtOnce) {
      if (!list) return;
      for (size_t i = 0; i < list->size(); ++i) {
        Slot& slot = *(*list)[i];
        if (!slot.live || !match(slot)) continue;
        if (skipAtOnce) {
          slot.live = false;
          // In a raise the slot stays, switched off, and goes when the raise ends.
          if (list.use_count() > 1) {
            ++dead;
            return;
          }
        }
        const Slot* gone = &slot;
        std::erase_if(Mutate(), [gone](const std::shared_ptr<Slot>& s) { return s.get() == gone; });
        return;
      }
    }
    void Disconnect(uint64_t id) override {
      RemoveFirst([id](const Slot& s) { return s.id == id; }, true);
    }
    bool Has(uint64_t id) const override {
      if (!list) return false;
      for (const auto& s : *list)
        if (s->live && s->id == id) return true;
      return false;
    }
  };

  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }

  uint64_t Push(Fn fn, const void* object, Key key) {
    if (!state_) state_ = std::make_shared<State>();
    uint64_t id = ++state_->nextId;
    state_->Mutate().push_back(std::make_shared<Slot>(Slot{std::move(fn), object, key, id}));
    return id;
  }

  std::shared_ptr<State> state_;
};

}  // namespace hx
