#include "championship/Timer.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace game {

void Timer::bind(sh::ClassBinder<Timer>& b) {
  b.op("SetTimerText", &Timer::SetTimerText);
  b.routine("TimerDecrease", &Timer::TimerDecrease);
  b.op("AddOrRemoveTime", &Timer::AddOrRemoveTime);
  b.field("timerText", &Timer::timerText);
  b.field("counterTimeStart", &Timer::counterTimeStart);
  b.field("hours", &Timer::hours);
  b.field("minutes", &Timer::minutes);
  b.field("seconds", &Timer::seconds);
  b.field("previousDateTimeString", &Timer::previousDateTimeString);
  b.field("currentDateTimeString", &Timer::currentDateTimeString);
  b.field("Available", &Timer::Available);
  b.field("ChefDeselected", &Timer::ChefDeselected);
  b.static_field("counterTime", &counterTime);
}

int64_t Timer::SecondsSinceStamp(const std::string& stamp, const sh::DateTime& now, bool* readable) {
  const auto then = sh::parse_general(stamp);
  if (readable) *readable = then.has_value();
  if (!then) return 0;
  const int64_t passed = sh::DateTime::seconds_between(*then, now);
  return passed > 0 ? passed : 0;
}

float Timer::CooldownToSave(sh::Prefs& store, const sh::DateTime& now) {
  if (counterKnown) return counterTime;
  if (!store.has_key("ChefTimer")) return 0.f;
  const float left =
      store.get_float("ChefTimer") - static_cast<float>(SecondsSinceStamp(store.get_string("VremeQuit"), now));
  return left > 0.f ? left : 0.f;
}

void Timer::start() {
  sh::Prefs& store = sh::prefs();
  if (!store.has_key("ChefTimer")) {
    store.set_int("ChefPlayed", 0);
    ShowAvailable(Available, ChefDeselected);
    return;
  }
  previousDateTimeString = store.get_string("VremeQuit");
  const sh::DateTime now = sh::clock().now();
  currentDateTimeString = sh::format_general(now);
  counterTime = store.get_float("ChefTimer");
  counterKnown = true;
  bool readable = true;
  const int64_t passed = SecondsSinceStamp(previousDateTimeString, now, &readable);
  if (!readable)
    sh::log_warning("the saved quit time \"" + previousDateTimeString +
                    "\" cannot be read; the championship cooldown counts on from " + std::to_string(int(counterTime)) +
                    " s");
  counterTime -= static_cast<float>(passed);
  if (counterTime > 0.f) {
    store.set_int("ChefPlayed", 0);
    store.save();
    counterTimeStart = counterTime;
    SetTimerText();
    start_routine("TimerDecrease");
  } else {
    store.set_int("ChefPlayed", 1);
    store.save();
    ShowAvailable(Available, ChefDeselected);
  }
}

void Timer::ShowAvailable(sh::Object* available, sh::Object* chefDeselected) {
  if (available) available->set_active(false);
  if (!chefDeselected) return;
  if (sh::Button* b = chefDeselected->button()) b->interactable = true;
  if (sh::Object* blue = chefDeselected->find("ChefBlue"); blue && blue->image()) blue->image()->color = {1, 1, 1, 1};
}

void Timer::ShowAvailableByName() {
  if (sh::Object* a = sh::find_object("Available")) a->set_active(false);
  ShowAvailable(nullptr, sh::find_object("ChefDeselected"));
}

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
    ShowAvailableByName();
    return;
  }
  if (timerText) timerText->set_text(ClockText(total));
}

sh::Routine Timer::TimerDecrease() {
  while (counterTime >= 1.f) {
    co_await sh::wait(1.0);
    counterTime -= 1.f;
    SetTimerText();
  }
  ShowAvailableByName();
  sh::prefs().save();
}

void Timer::AddOrRemoveTime(int numerOfSeconds) {
  counterKnown = true;
  if (counterTime + static_cast<float>(numerOfSeconds) >= counterTimeStart)
    counterTime = counterTimeStart;
  else
    counterTime += static_cast<float>(numerOfSeconds);
  SetTimerText();
}

}  // namespace game
