/*
 * Shows what is left of the championship's cooldown on the main menu's mode button and opens the
 * mode once nothing is left. Starting up, each step of the routine and the return from a pause
 * copy the remaining time from CooldownClock into the shared counterTime, and SetTimerText turns
 * that value into text, so no counting down is done here. SpeedUp and AddOrRemoveTime change the
 * cooldown itself before the text is refreshed. The saved ChefPlayed is 0 while time is left and 1
 * once it has run out.
 */
#include "championship/Timer.h"

#include "championship/Championship.h"
#include "state/CooldownClock.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/SavedValues.h"

namespace game {

void Timer::bind(sh::ClassBinder<Timer>& b) {
  SH_OP(b, SetTimerText);
  SH_ROUTINE(b, TimerDecrease);
  SH_OP(b, AddOrRemoveTime);
  SH_FIELD(b, timerText);
  SH_FIELD(b, counterTimeStart);
  SH_FIELD(b, hours);
  SH_FIELD(b, minutes);
  SH_FIELD(b, seconds);
  SH_FIELD(b, previousDateTimeString);
  SH_FIELD(b, currentDateTimeString);
  SH_FIELD(b, Available);
  SH_FIELD(b, ChefDeselected);
  SH_STATIC(b, counterTime);
  sh::Registry::instance().keep_default("CooldownClock.pair", &CooldownClock::pair);
  // The championship's button in the mode row, which the clock locks and shows its time on.
  auto n = sh::needs(b);
  const std::string chef =
      "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected";
  n.button(chef, &Timer::ChefDeselected);
  n.image(chef + "/ChefBlue", &Timer::chefBlue);
  n.animator("Canvas/PopUps/DailyReward", &Timer::dailyReward).states({"Hidden"});
  n.object("Canvas", &Timer::canvas);
  n.object(chef + "/ChefBlue/Available", &Timer::Available);
  n.text(chef + "/ChefBlue/Available/TimerText", &Timer::timerText);
}

void Timer::start() {
  sh::Prefs& store = sh::prefs();
  previousDateTimeString = ReadSaved(store, "VremeQuit", Text{}).value_or("");
  currentDateTimeString = sh::format_general(sh::clock().now());
  Championship::JudgeLeftOverBurger(*this);
  const bool saved = store.has_key("ChefTimer");
  counterTime = CooldownClock::Left();
  if (!saved) {
    store.set_int("ChefPlayed", 0);
    ShowAvailable();
    return;
  }
  if (counterTime > 0.f) {
    store.set_int("ChefPlayed", 0);
    store.save();
    // Besides being the cap for AddOrRemoveTime, a value above 0 tells application_pause that
    // start found a cooldown running.
    counterTimeStart = counterTime;
    SetTimerText();
    start_routine("TimerDecrease");
  } else {
    store.set_int("ChefPlayed", 1);
    store.save();
    ShowAvailable();
  }
}

void Timer::application_pause(bool paused) {
  if (paused || counterTimeStart <= 0.f) return;
  counterTime = CooldownClock::Left();
  SetTimerText();
}

void Timer::ShowAvailable() {
  if (Available) Available->set_active(false);
  if (!ChefDeselected) return;
  if (sh::Button* b = ChefDeselected->button()) b->interactable = true;
  if (chefBlue) chefBlue->color = {1, 1, 1, 1};
}

// Needs no Timer in the scene: counterTime is static and the result is saved first, then a Timer
// is refreshed if one is found. The comparison with kSpeedUp picks the log line and nothing else.
void Timer::SpeedUp() {
  const bool longer = CooldownClock::Left() > CooldownClock::kSpeedUp;
  sh::log(longer ? "OnFullScreenADdisplayed smanji za vece od 1800" : "OnFullScreenADdisplayed psotqavi na 0");
  counterTime = CooldownClock::SpeedUp();
  sh::Prefs& store = sh::prefs();
  store.set_int("ChefPlayed", counterTime > 0.f ? 0 : 1);
  store.save();
  if (Timer* shown = sh::find_component<Timer>()) shown->SetTimerText();
}

// For 3725 seconds m starts at 62, h becomes 1 and takes 60 minutes off, and s is 5, giving
// "01:02:05". The hour's leading 0 is fixed, so the two-digit form holds below 36000 seconds.
std::string Timer::ClockText(int total) {
  int m = total / 60;
  const int s = total % 60;
  int h = 0;
  if (total >= 3600) {
    h = total / 3600;
    m -= 60 * h;
  }
  return "0" + std::to_string(h) + (m < 10 ? ":0" : ":") + std::to_string(m) + (s < 10 ? ":0" : ":") +
         std::to_string(s);
}

void Timer::SetTimerText() {
  // The fraction is cut off, so with 0.9 s left the total is 0 and the mode already opens.
  const int total = static_cast<int>(counterTime);
  minutes = total / 60;
  seconds = total % 60;
  if (total >= 3600) {
    hours = total / 3600;
    minutes -= 60 * hours;
  } else {
    hours = 0;
  }
  if (total <= 0) {
    if (timerText) timerText->set_text("00:00:00");
    ShowAvailable();
    return;
  }
  if (timerText) timerText->set_text(ClockText(total));
}

sh::Routine Timer::TimerDecrease() {
  // Each step shows what the cooldown pair says now: the clock text follows the wall clock,
  // whatever happened between two steps (a pause, a speed-up, the device's clock moved).
  while (counterTime >= 1.f) {
    co_await sh::wait(1.0);
    counterTime = CooldownClock::Left();
    SetTimerText();
  }
  ShowAvailable();
  sh::prefs().save();
}

void Timer::AddOrRemoveTime(int numerOfSeconds) {
  // The sum is capped at what was left when the menu started: from 7000 with a start of 7200,
  // adding 300 gives 7200, while taking 300 off gives 6700.
  if (counterTime + static_cast<float>(numerOfSeconds) >= counterTimeStart)
    counterTime = counterTimeStart;
  else
    counterTime += static_cast<float>(numerOfSeconds);
  CooldownClock::Set(counterTime);
  SetTimerText();
}

}  // namespace game
