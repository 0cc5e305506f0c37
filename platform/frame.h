// Frame-loop services: the game clock and the time scale.
//
// One frame, in this fixed order:
//   1. input (the back key, pointer presses and clicks, drags and the wheel), then the
//      motion of scroll views (coasting, springing back)
//   2. start() of every component that has not started yet, in tree order,
//      then update() of every enabled component on an active object, in tree order
//   3. timed routines whose wait is over, in the order they were started
//   4. delayed calls that are due, in due-time order
//   5. animators (their events call operations during this step)
//   6. end of frame: destroys, then a requested scene replacement
//   7. render (desktop only)
// Game time advances at the start of each frame by the frame's duration times the
// time scale. The headless backend's frame duration is a fixed step (1/60 s unless
// --step says otherwise); the desktop's is the real frame time, clamped to 0.1 s so a
// stall never makes a clock jump by seconds.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace sh {

// Game time in seconds since the engine started (scaled).
Seconds game_time();
// Duration of this frame in scaled seconds.
float delta_time();
// Duration of this frame in real seconds, before the time scale.
float unscaled_delta_time();
float time_scale();
void set_time_scale(float scale);
// Frames run since the engine started.
int64_t frame_count();

}  // namespace sh
