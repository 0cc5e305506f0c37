// The championship cooldown clock of the main menu. While the cooldown runs, the
// championship's mode button is locked and its "Available" holder shows the remaining
// time (hours, minutes, seconds); once it is over the button opens. The remaining time is
// process-wide so the quit save can store it and a video reward can shorten it.
//
// At start the clock takes the saved cooldown ("ChefTimer") and takes off the time that
// passed since the saved stamp ("VremeQuit"). A stamp later than now, or one that cannot
// be read, counts as no time passed: moving the device's clock never shortens or
// lengthens the cooldown.
#pragma once

#include <string>

#include "platform/component.h"

namespace sh {
class Object;
class Text;
class Prefs;
struct DateTime;
}  // namespace sh

namespace game {

class Timer : public sh::Component {
 public:
  SH_COMPONENT(Timer)
  static void bind(sh::ClassBinder<Timer>& b);

  void start() override;

  void SetTimerText();
  sh::Routine TimerDecrease();
  void AddOrRemoveTime(int numerOfSeconds);

  // The clock text of a whole number of seconds: "02:00:00", "00:01:05".
  static std::string ClockText(int total);
  // Seconds from the saved stamp to `now`; 0 when the stamp is later than now or cannot
  // be read (`readable` says which, when given).
  static int64_t SecondsSinceStamp(const std::string& stamp, const sh::DateTime& now, bool* readable = nullptr);
  // What the quit save stores under "ChefTimer": the running clock when this run has one;
  // else the saved cooldown less the time since its stamp; never below 0, and 0 when no
  // cooldown was ever saved (a player who never played the championship finds it open).
  static float CooldownToSave(sh::Prefs& store, const sh::DateTime& now);

  // Remaining cooldown in seconds; 0 or less means the championship is available.
  static inline float counterTime = 7200.f;
  // Set once counterTime holds a real value in this run (the clock started, a reward or
  // a test shortened it, a championship game ended); until then it is only the default.
  static inline bool counterKnown = false;

  sh::Text* timerText = nullptr;
  float counterTimeStart = 0.f;
  int hours = 0, minutes = 0, seconds = 0;
  std::string previousDateTimeString;
  std::string currentDateTimeString;
  sh::Object* Available = nullptr;
  sh::Object* ChefDeselected = nullptr;

 private:
  void ShowAvailable(sh::Object* available, sh::Object* chefDeselected);
  void ShowAvailableByName();
};

}  // namespace game
