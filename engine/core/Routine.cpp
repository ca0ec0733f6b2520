// Routine bookkeeping. Entries are resumed by index because a resumed routine may start
// others; a routine asked to stop while it is the one running is destroyed only once it
// has suspended again, since destroying a running coroutine frame is undefined.
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hx {

// Under AddressSanitizer every frame is its own allocation, so a stale handle is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define HX_RECYCLED_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HX_RECYCLED_FRAMES 0
#endif
#endif
#ifndef HX_RECYCLED_FRAMES
#define HX_RECYCLED_FRAMES 1
#endif

namespace {
// Sizes in steps of 64 bytes up to 2 KB; a bigger frame is an allocation of its own. The
// lists only grow, to the most frames of a size alive at once. Routines live on the main
// thread only.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;
struct FreeFrame {
  FreeFrame* next;
};
FreeFrame* gFreeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!HX_RECYCLED_FRAMES || c >= kFrameClasses) return ::operator new(size);
  if (FreeFrame* f = gFreeFrames[c]) {
    gFreeFrames[c] = f->next;
    return f;
  }
  return ::operator new((c + 1) * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!HX_RECYCLED_FRAMES || c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = gFreeFrames[c];
  gFreeFrames[c] = f;
}

void Routine::promise_type::unhandled_exception() {
  LogError("Routine: unhandled exception");
  std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = other.h_;
    other.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

namespace detail {
void SuspendFor(Routine::promise_type& p, WaitKind kind, float seconds) {
  p.wait = kind;
  p.resumeAt = Time::Since() + (seconds > 0 ? seconds : 0);
  p.suspendFrame = Time::FrameCount();
}
}  // namespace detail

RoutineRunner& RoutineRunner::Get() {
  static RoutineRunner runner;
  return runner;
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  Routine::HandleType h = routine.Release();
  if (!h) return {};
  if (entries_.capacity() == entries_.size()) entries_.reserve(entries_.size() * 2 + 16);
  uint32_t id = nextId_++;
  entries_.push_back(Entry{h, owner.GetHandle(), id, false});
  Resume(entries_.size() - 1);
  return RoutineHandle{id};
}

void RoutineRunner::Resume(size_t index) {
  Routine::HandleType h = entries_[index].h;
  uint32_t id = entries_[index].id;
  uint32_t outer = running_;
  running_ = id;
  h.promise().wait = WaitKind::None;
  h.resume();
  running_ = outer;
  // The vector may have grown during the step: find the entry again by position.
  Entry& e = entries_[index];
  if (e.stop || h.done()) {
    h.destroy();
    e.h = {};
  }
}

void RoutineRunner::Stop(RoutineHandle routine) {
  for (Entry& e : entries_) {
    if (e.id != routine.id || !e.h) continue;
    if (e.id == running_) {
      e.stop = true;
    } else {
      e.h.destroy();
      e.h = {};
    }
  }
}

void RoutineRunner::StopAll(const Component& owner) {
  Handle owned = owner.GetHandle();
  for (Entry& e : entries_) {
    if (!e.h || !(e.owner == owned)) continue;
    if (e.id == running_) {
      e.stop = true;
    } else {
      e.h.destroy();
      e.h = {};
    }
  }
}

bool RoutineRunner::IsRunning(RoutineHandle routine) const {
  for (const Entry& e : entries_)
    if (e.id == routine.id) return e.h && !e.stop;
  return false;
}

void RoutineRunner::ResumeFrame() {
  const uint64_t frame = Time::FrameCount();
  const double now = Time::Since();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.h || e.stop) continue;
    if (!Object::Resolve(e.owner)) {
      e.h.destroy();
      e.h = {};
      continue;
    }
    const Routine::promise_type& p = e.h.promise();
    if (p.suspendFrame >= frame) continue;  // suspended during this frame
    bool due = (p.wait == WaitKind::NextFrame) || (p.wait == WaitKind::Seconds && now >= p.resumeAt);
    if (due) Resume(i);
  }
  Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
  // Routines started during this pass wait for the next frame's end.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.h || e.stop || e.h.promise().wait != WaitKind::EndOfFrame) continue;
    if (!Object::Resolve(e.owner)) {
      e.h.destroy();
      e.h = {};
      continue;
    }
    Resume(i);
  }
  Compact();
}

void RoutineRunner::Compact() {
  if (running_ != 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.h; }), entries_.end());
}

void RoutineRunner::Clear() {
  for (Entry& e : entries_)
    if (e.h) e.h.destroy();
  entries_.clear();
}

size_t RoutineRunner::Count() const {
  size_t n = 0;
  for (const Entry& e : entries_)
    if (e.h && !e.stop) ++n;
  return n;
}

}  // namespace hx
