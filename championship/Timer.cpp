#include "championship/Timer.h"

#include "championship/Championship.h"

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
  SH_STATE(b, counterKnown);
  // The championship's button in the mode row, which the clock locks and shows its time on.
  auto n = sh::needs(b);
  const std::string chef =
      "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected";
  n.button(chef, &Timer::ChefDeselected);
  n.image(chef + "/ChefBlue");
  n.object(chef + "/ChefBlue/Available", &Timer::Available);
  n.text(chef + "/ChefBlue/Available/TimerText", &Timer::timerText);
}

int64_t Timer::SecondsSinceStamp(const std::string& stamp, const sh::DateTime& now, bool* readable) {
  const auto then = sh::parse_general(stamp);
  if (readable) *readable = then.has_value();
  if (!then) return 0;
  const int64_t passed = sh::DateTime::seconds_between(*then, now);
  return passed > 0 ? passed : 0;
}

float Timer::CooldownToSave(sh::Prefs& store, const sh::DateTime& now) {
  // Counted past its end while the game was closed, the clock holds how long ago it ran out.
  if (counterKnown) return counterTime > 0.f ? counterTime : 0.f;
  if (!store.has_key("ChefTimer")) return 0.f;
  const float left = ReadSaved(store, "ChefTimer", Real{0.f}).value_or(0.f) -
                     static_cast<float>(SecondsSinceStamp(ReadSaved(store, "VremeQuit", Text{}).value_or(""), now));
  return left > 0.f ? left : 0.f;
}

void Timer::start() {
  sh::Prefs& store = sh::prefs();
  if (!store.has_key("ChefTimer")) {
    store.set_int("ChefPlayed", 0);
    ShowAvailable(Available, ChefDeselected);
    return;
  }
  previousDateTimeString = ReadSaved(store, "VremeQuit", Text{}).value_or("");
  const sh::DateTime now = sh::clock().now();
  currentDateTimeString = sh::format_general(now);
  counterTime = ReadSaved(store, "ChefTimer", Real{0.f}).value_or(0.f);
  // A cooldown is never longer than the one a championship starts; anything else is damage.
  if (!(counterTime >= 0.f && counterTime <= Championship::kCooldown)) {
    const float mended = counterTime > Championship::kCooldown ? Championship::kCooldown : 0.f;
    sh::log_warning("the saved championship cooldown " + std::to_string(counterTime) + " s is outside 0 to " +
                    std::to_string(static_cast<int>(Championship::kCooldown)) + " s; it is mended to " +
                    std::to_string(static_cast<int>(mended)) + " s");
    counterTime = mended;
    store.set_float("ChefTimer", mended);
  }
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
