// Pointer presses turned into button clicks, as a player expects them: a press and a
// release over the same button clicks it; the button shows as held (its pressed tint)
// while the pointer is down over it; sliding off and releasing elsewhere cancels.
//
// Over a scroll view or a swipe (scroll_view.h) a press that moves more than
// kDragThreshold becomes a drag: the button it started on lets go and is not clicked,
// the scroll view's content follows the pointer, a swipe is judged at the release. The
// mouse wheel scrolls the scroll view under the pointer.
//
// The desktop queues window events with push() as they arrive and calls apply() during
// the frame's input step (World::step's input callback), so clicks run at their place
// in the frame order. No SDL here: points are already in canvas coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas.h"

namespace sh {

class PointerInput {
 public:
  enum class Kind { down, move, up, wheel };

  PointerInput() : source_(next_source()) {}
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;
  PointerInput(PointerInput&& o) noexcept = default;
  PointerInput& operator=(PointerInput&&) noexcept = default;

  void push(Kind kind, Vec2 canvas_point) { pending_.push_back({kind, canvas_point, {}}); }
  // Wheel notches at the pointer (y positive: away from the player).
  void push_wheel(Vec2 canvas_point, Vec2 notches) { pending_.push_back({Kind::wheel, canvas_point, notches}); }
  bool busy() const { return !pending_.empty() || pressed_ != 0 || receiver_ != 0; }
  // Handles the queued events against the world as it stands; returns how many clicks ran.
  int apply(World& world);
  // The button under a press now (0: none).
  ObjectId pressed() const { return pressed_; }
  // Whether the press has become a drag.
  bool dragging() const { return dragging_; }

 private:
  struct Event {
    Kind kind;
    Vec2 point;
    Vec2 wheel;
  };
  void release_drag(World& world, Vec2 point);
  // Each pointer is a source of its own for the run's recording (World::FrameObserver).
  static uint64_t next_source();
  uint64_t source_;

  std::vector<Event> pending_;
  ObjectId pressed_ = 0;
  ObjectId receiver_ = 0;  // the scroll view or swipe under the press
  Vec2 press_point_{};
  bool dragging_ = false;
};

}  // namespace sh
