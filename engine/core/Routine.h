// Routines: long-running work written as C++20 coroutines, owned by a component.
//
//   Routine Blink() { for (;;) { co_await WaitForSeconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// The first step runs inside StartRoutine. A routine stops when its component is destroyed
// or when stopped; waits resume at their moment of the frame (after Update for seconds and
// next-frame waits, after drawing for end-of-frame waits). A wait of 0 seconds still
// resumes on a later frame.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace hx {

class Component;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    uint64_t suspendFrame = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from free lists by size and go back to them: a routine started every
    // volley or every blink allocates only the first time.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  HandleType Release() {
    HandleType h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(HandleType h) : h_(h) {}
  HandleType h_;
};

namespace detail {
void SuspendFor(Routine::promise_type& p, WaitKind kind, float seconds);
}

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const { detail::SuspendFor(h.promise(), WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const { detail::SuspendFor(h.promise(), WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const { detail::SuspendFor(h.promise(), WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Keeps every running routine and resumes them at their moments.
class RoutineRunner {
 public:
  static RoutineRunner& Get();
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle routine);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle routine) const;
  // Resumes routines waiting for seconds or for the next frame.
  void ResumeFrame();
  void ResumeEndOfFrame();
  void Clear();
  size_t Count() const;

 private:
  struct Entry {
    Routine::HandleType h;
    Handle owner;
    uint32_t id;
    bool stop;
  };
  void Resume(size_t index);
  void Compact();
  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
  uint32_t running_ = 0;
};

}  // namespace hx
