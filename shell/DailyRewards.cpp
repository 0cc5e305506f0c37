#include "shell/DailyRewards.h"

#include "championship/CooldownClock.h"

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

void Play(const std::string& object, const char* state) {
  if (sh::Object* o = sh::find_object(object); o && o->animator()) o->animator()->play(state);
}

// The last day of a month by the calendar the streak has always used: February ends on
// the 28th or later.
bool IsLastDay(int month, int day) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return day == 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return day == 30;
    default:
      return day >= 28;
  }
}

}  // namespace

void DailyRewards::bind(sh::ClassBinder<DailyRewards>& b) {
  SH_OP(b, Collect);
  SH_OP(b, TakeReward);
  SH_OP(b, TakeSixthReward);
  SH_OP(b, HideAfterSixtDay);
  SH_OP(b, SetActiveDay);
  SH_ROUTINE(b, CollectAndLeave);
  SH_FIELD(b, rewardCompleted);
  SH_FIELD(b, moneyText);
  SH_FIELD(b, lastPlayDate);
  SH_FIELD(b, timeQuitString);
  SH_STATIC(b, LevelReward);
  SH_STATE(b, DailyRewardAmount);
  SH_STATE(b, decidedThisRun);
  // On the "DailyReward" pop-up: its arrival and departure, the coins it counts up, and
  // the days it lights and plays.
  auto n = sh::needs(b);
  n.animator(".");
  n.text("./AnimationHolder/Body/CoinsHolder/AnimationHolder/Text", &DailyRewards::moneyText);
  const std::string days = "./AnimationHolder/Body/DaysHolder/";
  for (int d = 1; d <= 6; ++d) {
    n.animator(days + "Day" + std::to_string(d));
    n.image(days + "Day" + std::to_string(d) + "/Image");
  }
  n.animator(days + "DayOne");
}

DailyRewards::Return DailyRewards::Classify(const sh::DateTime& stamp, const sh::DateTime& today) {
  const sh::DateTime a{stamp.year, stamp.month, stamp.day};
  const sh::DateTime b{today.year, today.month, today.day};
  // A stamp from a later day than today (the device's clock was moved back) pays nothing.
  if (a >= b) return Return::same_day;
  if (a.year == b.year && a.month == b.month)
    return b.day - a.day == 1 ? Return::consecutive : Return::broken_same_month;
  // Another month: only from the last day of the month just before today's.
  const bool month_before =
      (a.year == b.year && a.month + 1 == b.month) || (a.year + 1 == b.year && a.month == 12 && b.month == 1);
  return month_before && b.day == 1 && IsLastDay(a.month, a.day) ? Return::consecutive : Return::broken;
}

void DailyRewards::created() {
  if (moneyText) moneyText->set_text("0");
  const sh::DateTime now = sh::clock().now();
  enterDay = std::to_string(now.day);
  enterMonth = std::to_string(now.month);
  enterYear = std::to_string(now.year);
  if (decidedThisRun) return;
  decidedThisRun = true;

  sh::Prefs& store = sh::prefs();
  LevelReward = store.get_int("LevelReward", 0);
  if (!store.has_key("VremeQuit")) {
    LevelReward = 0;
    store.set_int("LevelReward", 0);
    store.save();
    return;
  }
  lastPlayDate = store.get_string("VremeQuit");
  Return kind = Return::broken;
  if (const auto parsed = sh::parse_general(lastPlayDate)) {
    quitTime = *parsed;
    quitDay = std::to_string(quitTime.day);
    quitMonth = std::to_string(quitTime.month);
    quitYear = std::to_string(quitTime.year);
    kind = Classify(quitTime, now);
  } else {
    sh::log_warning("the saved quit time \"" + lastPlayDate + "\" cannot be read; the daily streak starts again");
  }
  switch (kind) {
    case Return::same_day:
      return;
    case Return::consecutive:
      LevelReward = LevelReward <= 5 && LevelReward >= 0 ? LevelReward + 1 : 1;
      break;
    case Return::broken:
    case Return::broken_same_month:
      LevelReward = 1;
      break;
  }
  Play("DailyReward", "DailyRewardArrival");
  ShowDay(kind == Return::broken_same_month ? "DayOne" : nullptr);
}

void DailyRewards::ShowDay(const char* dayObject) {
  SetActiveDay(LevelReward);
  Play(dayObject ? dayObject : "Day" + std::to_string(LevelReward), "DailyRewardDay");
  sh::prefs().set_int("LevelReward", LevelReward);
  sh::prefs().save();
}

void DailyRewards::SetActiveDay(int dayNumber) {
  if (sh::Object* o = sh::find_object("Day" + std::to_string(dayNumber) + "/Image"); o && o->image())
    o->image()->color = {1, 1, 1, 1};
}

void DailyRewards::TakeReward() {
  if (rewardCompleted) return;
  if (LevelReward >= 0 && LevelReward < static_cast<int>(DailyRewardAmount.size()))
    if (GlobalVariables* g = GlobalVariables::Instance())
      start_routine(g->moneyCounter(DailyRewardAmount[LevelReward], moneyText), "moneyCounter");
  rewardCompleted = true;
}

void DailyRewards::Collect() { start_routine("CollectAndLeave"); }

sh::Routine DailyRewards::CollectAndLeave() {
  if (rewardCompleted) co_return;
  // The sixth day pays its own 1000 coins like the others.
  TakeReward();
  co_await sh::wait(kLeaveAfter);
  // The pop-up counted up its own label; the main menu's counter behind it shows the balance
  // it leaves.
  if (sh::Object* home = sh::find_object("CoinHomeText"); home && home->text())
    home->text()->set_text(std::to_string(GlobalVariables::coins));
  HideAfterSixtDay();
}

void DailyRewards::TakeSixthReward() { rewardCompleted = true; }

void DailyRewards::HideAfterSixtDay() { Play("DailyReward", "DailyRewardDeparting"); }

void DailyRewards::WriteStamp() {
  timeQuitString = sh::format_general(sh::clock().now());
  // The stamp is also the championship cooldown's moment: the pair is written together.
  CooldownClock::Write(sh::prefs());
  sh::prefs().save();
}

void DailyRewards::application_pause(bool paused) {
  if (paused) WriteStamp();
}

void DailyRewards::application_quit() { WriteStamp(); }

}  // namespace game
