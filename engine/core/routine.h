#pragma once
// Step routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// wait, inside the call that starts it, and then resumes at the place in the frame its wait names:
//   co_await WaitSeconds(s)      game (scaled) seconds, checked in the routine phase
//   co_await WaitRealSeconds(s)  real seconds, same phase
//   co_await NextFrame()         the routine phase of the next frame
//   co_await EndOfFrame()        after rendering, this frame
//   co_await NextFixedStep()     after the next physics step and its notices
//   co_await WaitUntil(pred)     the first routine phase where pred() holds
//   co_await handle              the end of another routine (resumes at once when it ends)
// A routine ends when its body returns, when stopped, or when its owner's object is deactivated or
// destroyed; disabling the owning component does not stop it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Component;
struct RoutineState;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until, Routine };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double until = 0;
  std::function<bool()> cond;
  std::weak_ptr<RoutineState> other;
};

class Routine {
 public:
  struct promise_type {
    WaitSpec wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Coro = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Coro h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { reset(); }
  Coro release() { Coro h = h_; h_ = {}; return h; }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  void reset() { if (h_) h_.destroy(); h_ = {}; }
  Coro h_;
};

// The shared record of one running routine.
struct RoutineState {
  Routine::Coro coro;
  Component* owner = nullptr;
  std::string name;         // set when started by name
  WaitSpec wait;
  std::int64_t waitFrame = 0;  // frame in which the current wait began
  std::int64_t waitFixed = 0;  // physics steps done when it began
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool running() const { auto s = s_.lock(); return s && !s->done; }
  explicit operator bool() const { return running(); }
  const std::weak_ptr<RoutineState>& state() const { return s_; }
  void reset() { s_.reset(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.s_.owner_before(b.s_) && !b.s_.owner_before(a.s_);
  }

  // Awaiting a handle waits for that routine's end.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Coro h) const noexcept {
    h.promise().wait = WaitSpec{WaitKind::Routine, 0, {}, s_};
  }
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> s_;
};

namespace detail {
struct Awaiter {
  WaitSpec entry;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Coro h) noexcept { h.promise().wait = std::move(entry); }
  void await_resume() const noexcept {}
};
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

inline detail::Awaiter WaitSeconds(double s) {
  return {WaitSpec{WaitKind::Seconds, detail::GameTimeNow() + s, {}, {}}};
}
inline detail::Awaiter WaitRealSeconds(double s) {
  return {WaitSpec{WaitKind::RealSeconds, detail::RealTimeNow() + s, {}, {}}};
}
inline detail::Awaiter NextFrame() { return {WaitSpec{WaitKind::NextFrame, 0, {}, {}}}; }
inline detail::Awaiter EndOfFrame() { return {WaitSpec{WaitKind::EndOfFrame, 0, {}, {}}}; }
inline detail::Awaiter NextFixedStep() { return {WaitSpec{WaitKind::FixedStep, 0, {}, {}}}; }
inline detail::Awaiter WaitUntil(std::function<bool()> pred) {
  return {WaitSpec{WaitKind::Until, 0, std::move(pred), {}}};
}
inline detail::Awaiter WaitWhile(std::function<bool()> pred) {
  return WaitUntil([p = std::move(pred)] { return !p(); });
}

}  // namespace eng
