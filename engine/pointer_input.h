// Pointer presses turned into button clicks, as a player expects them: a press and a
// release over the same button clicks it; the button shows as held (its pressed tint)
// while the pointer is down over it; sliding off and releasing elsewhere cancels.
//
// The desktop queues window events with push() as they arrive and calls apply() during
// the frame's input step (World::step's input callback), so clicks run at their place
// in the frame order. No SDL here: points are already in canvas coordinates.
#pragma once

#include <vector>

#include "engine/canvas.h"

namespace sh {

class PointerInput {
 public:
  enum class Kind { down, move, up };

  void push(Kind kind, Vec2 canvas_point) { pending_.push_back({kind, canvas_point}); }
  bool busy() const { return !pending_.empty() || pressed_ != 0; }
  // Handles the queued events against the world as it stands; returns how many clicks ran.
  int apply(World& world);
  // The button under a press now (0: none).
  ObjectId pressed() const { return pressed_; }

 private:
  struct Event {
    Kind kind;
    Vec2 point;
  };
  std::vector<Event> pending_;
  ObjectId pressed_ = 0;
};

}  // namespace sh
