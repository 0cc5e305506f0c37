/*
 * Averages frame rates over an interval: update() adds each frame's rate to accum until timeleft
 * runs out, then writes the mean and resets the counters.
 */
#include "util/FPS_Counter.h"

#include <cstdio>

#include "platform/frame.h"
#include "platform/object.h"

namespace game {

void FPS_Counter::bind(sh::ClassBinder<FPS_Counter>& b) {
  SH_FIELD(b, updateInterval);
  SH_FIELD(b, accum);
  SH_FIELD(b, frames);
  SH_FIELD(b, timeleft);
  SH_FIELD(b, FPS_Text);
  SH_STATIC(b, show);
}

sh::Color FPS_Counter::ColorFor(float fps) {
  if (fps < 15.f) return kRed;
  if (fps < 25.f) return kYellow;
  return kGreen;
}

void FPS_Counter::start() {
  timeleft = updateInterval;
  FPS_Text = object().text();
  if (FPS_Text) FPS_Text->enabled = show;
}

void FPS_Counter::update() {
  if (FPS_Text) FPS_Text->enabled = show;
  const float dt = sh::delta_time();
  // A stopped game clock (time scale 0) has no frame duration to divide by.
  if (dt <= 0.f) return;
  timeleft -= dt;
  // At time scale 0.5 a real 1/60 s frame has dt 1/120, and 0.5 / (1/120) is still 60.
  accum += sh::time_scale() / dt;
  ++frames;
  if (timeleft > 0.f) return;
  // The increment above keeps frames at 1 or more here, even when updateInterval is 0.
  const float fps = accum / static_cast<float>(frames);
  if (FPS_Text) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f FPS", static_cast<double>(fps));
    FPS_Text->set_text(text);
    FPS_Text->set_color(ColorFor(fps));
  }
  accum = 0.f;
  frames = 0;
  timeleft = updateInterval;
}

}  // namespace game
