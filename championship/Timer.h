// The championship cooldown clock of the main menu. While the cooldown runs, the
// championship's mode button is locked and its "Available" holder shows the remaining
// time (hours, minutes, seconds); once it is over the button opens.
//
// The time itself is the cooldown pair of CooldownClock (what was left at which moment),
// worked out from the wall clock: this component only shows it, once a second, and shows
// the mode available once it is over, on the objects it holds, whether or not the world
// chooser is open.
#pragma once

#include <string>

#include "platform/component.h"

namespace sh {
class Object;
class Text;
struct Image;
}  // namespace sh

namespace game {

class Timer : public sh::Component {
 public:
  SH_COMPONENT(Timer)
  static void bind(sh::ClassBinder<Timer>& b);

  void start() override;
  // Back from a pause: the time shown catches up at once.
  void application_pause(bool paused) override;

  void SetTimerText();
  sh::Routine TimerDecrease();
  void AddOrRemoveTime(int numerOfSeconds);

  // The clock text of a whole number of seconds: "02:00:00", "00:01:05".
  static std::string ClockText(int total);
  // The speed-up video (and the menu's test operation): half an hour off, or the mode at
  // once; the main menu's clock, if there is one, shows the result.
  static void SpeedUp();
  // The mode's "available" look: the "Available" holder goes, the button opens and its
  // picture loses the locked tint.
  void ShowAvailable();

  // Remaining cooldown in seconds as last shown; 0 or less means the championship is
  // available. The time itself is CooldownClock's.
  static inline float counterTime = 7200.f;

  sh::Text* timerText = nullptr;
  float counterTimeStart = 0.f;
  int hours = 0, minutes = 0, seconds = 0;
  std::string previousDateTimeString;
  std::string currentDateTimeString;
  sh::Object* Available = nullptr;
  sh::Object* ChefDeselected = nullptr;
  // The chef's picture on the button, the day's reward pop-up (a left-over burger's
  // message waits for it) and the canvas with the menu manager.
  sh::Image* chefBlue = nullptr;
  sh::Object* dailyReward = nullptr;
  sh::Object* canvas = nullptr;
};

}  // namespace game
