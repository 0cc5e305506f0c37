// A frames-per-second label. Sits on an object with a text label; every `updateInterval`
// seconds of game time it writes the average rate of the frames in that interval as
// "59.94 FPS", red below 15, yellow below 25, green from 25 up.
//
// The rate is of real frames: each frame adds time scale / scaled frame duration, so a
// slowed or sped-up game clock does not change the figure, only how often it refreshes.
// The class-level `show` decides whether the label is drawn (the counting goes on
// either way); it is off unless the game is asked to show the frame rate.
#pragma once

#include "platform/component.h"
#include "platform/types.h"

namespace sh {
class Text;
}

namespace game {

class FPS_Counter : public sh::Component {
 public:
  SH_COMPONENT(FPS_Counter)
  static void bind(sh::ClassBinder<FPS_Counter>& b);

  void start() override;
  void update() override;

  static constexpr sh::Color kRed{1.f, 0.f, 0.f, 1.f};
  static constexpr sh::Color kYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
  static constexpr sh::Color kGreen{0.f, 1.f, 0.f, 1.f};
  // The label's colour for a rate.
  static sh::Color ColorFor(float fps);

  float updateInterval = 0.5f;
  float accum = 0.f;
  int frames = 0;
  float timeleft = 0.f;
  sh::Text* FPS_Text = nullptr;

  static inline bool show = false;
};

}  // namespace game
