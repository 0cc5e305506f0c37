// Timed routines: C++20 coroutines owned by a component.
//
//   sh::Routine LevelTimer::TimerDecrease() {
//     while (LevelGenerator::gameActive) {
//       co_await sh::wait(1.0);
//       Tick();
//     }
//   }
//   ...
//   start_routine("TimerDecrease");          // by its registered name
//   start_routine(Countdown(3), "Countdown"); // or as a value, with a debug name
//
// Rules the game relies on:
// - A routine runs its first step at once, inside the call that starts it, up to its
//   first co_await. Afterwards the frame loop resumes it once per frame, after the
//   update() hooks, and never in the frame in which it last suspended.
// - wait(t) ends on the first frame at which t seconds of scaled game time have passed
//   since the wait began (wait(0) still lasts until the next frame). next_frame() ends
//   on the next frame. Awaiting an AsyncSceneLoad ends once that load has completed.
// - Starting a name that already runs starts a second instance; stop_routine(name)
//   stops every instance of it. A routine is stopped only at a wait, so code between
//   two waits always runs to the next wait: that is why a routine re-tests its flags
//   after each wait.
// - Routines end with their component (destroyed, or its object deactivated).
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/types.h"

namespace sh {

class AsyncSceneLoad;

enum class WaitKind { none, seconds, frame, scene_load };

class Routine {
 public:
  struct promise_type {
    WaitKind wait_kind = WaitKind::none;
    Seconds wait_until = 0;
    int64_t suspended_frame = 0;
    std::shared_ptr<AsyncSceneLoad> load;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  Seconds duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSceneLoad {
  std::shared_ptr<AsyncSceneLoad> load;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(Seconds seconds) { return {seconds}; }
inline WaitFrame next_frame() { return {}; }
inline WaitSceneLoad wait_for(std::shared_ptr<AsyncSceneLoad> load) { return {std::move(load)}; }

}  // namespace sh
