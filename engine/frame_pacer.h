// Frames at the display's rate where nothing waits for its vertical sync (a virtual
// display, a compositor that does not block the present). Each frame is due one budget
// after the one before, not one budget after it started: a frame that ran late is made
// up by shorter sleeps after it, so the game holds its rate on average while its frames
// fit the budget on average. A stall of more than a frame (a window dragged, the machine
// busy) starts the count again from now, so the game never races to catch up on it.
//
// Where the present does wait for the display, each frame ends at a vertical sync no
// sooner than it is due, and the pacer never sleeps.
#pragma once

namespace sh {

class FramePacer {
 public:
  explicit FramePacer(double budget_seconds) : budget_(budget_seconds) {}

  double budget() const { return budget_; }
  void set_budget(double seconds) { budget_ = seconds; }

  // The seconds to sleep now, at `now` (seconds on a monotonic clock), after a frame.
  // After the first frame, the next is due at once.
  double wait(double now) {
    if (!started_) {
      started_ = true;
      due_ = now - budget_;
    }
    due_ += budget_;                       // when the next frame is due
    if (now - due_ > budget_) due_ = now;  // more than a frame behind: begin again
    return due_ > now ? due_ - now : 0.0;
  }

 private:
  double budget_;
  double due_ = 0;
  bool started_ = false;
};

}  // namespace sh
