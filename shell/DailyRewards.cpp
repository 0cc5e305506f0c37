#include "shell/DailyRewards.h"

#include "state/CooldownClock.h"

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/GlobalVariables.h"
#include "state/SavedValues.h"
#include "util/SceneEdits.h"

namespace game {
namespace {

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
  SH_FIELD(b, rewardDue);
  SH_FIELD(b, moneyText);
  SH_FIELD(b, lastPlayDate);
  SH_FIELD(b, timeQuitString);
  SH_STATIC(b, LevelReward);
  SH_STATE(b, DailyRewardAmount);
  SH_STATE(b, decidedThisRun);
  // On the "DailyReward" pop-up: its arrival and departure, the coins it counts up, and
  // the days it lights and plays.
  auto n = sh::needs(b);
  n.animator(".").states({"DailyRewardArrival", "DailyRewardDeparting"});
  n.text("CoinHomeText", &DailyRewards::coinHomeText);
  n.text("./AnimationHolder/Body/CoinsHolder/AnimationHolder/Text", &DailyRewards::moneyText);
  const std::string days = "./AnimationHolder/Body/DaysHolder/";
  for (int d = 1; d <= 6; ++d) {
    n.animator(days + "Day" + std::to_string(d)).states({"DailyRewardDay"});
    n.image(days + "Day" + std::to_string(d) + "/Image");
  }
  n.animator(days + "DayOne").states({"DailyRewardDay"});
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

std::string DailyRewards::DayText(const sh::DateTime& t) {
  return sh::DateTime{t.year, t.month, t.day}.iso().substr(0, 10);
}

std::optional<sh::DateTime> DailyRewards::ParseDay(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  return sh::DateTime::from_iso(text + " 00:00:00");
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
  LevelReward = ReadSaved(store, "LevelReward", Whole{0, 6, 0}).value_or(0);
  // The day is judged from the last day paid. A store from before that day was kept judges
  // from the last pause or quit, as the game always did, and keeps that day as the one paid.
  std::optional<sh::DateTime> judged;
  if (const std::optional<std::string> paid = ReadSaved(store, kPaidDayKey, Text{})) {
    judged = ParseDay(*paid);
    if (!judged)
      sh::log_warning("the saved reward day \"" + *paid + "\" cannot be read; the day is judged from the last quit");
  }
  if (!judged && !store.has_key("VremeQuit") && !store.has_key(kPaidDayKey)) {
    // The first start: nothing to pay; tomorrow is day 1.
    LevelReward = 0;
    store.set_int("LevelReward", 0);
    store.set_string(kPaidDayKey, DayText(now));
    store.save();
    return;
  }
  Return kind = Return::broken;
  if (judged) {
    quitTime = *judged;
  } else if (store.has_key("VremeQuit")) {
    lastPlayDate = ReadSaved(store, "VremeQuit", Text{}).value_or("");
    if (const auto parsed = sh::parse_general(lastPlayDate)) {
      judged = quitTime = *parsed;
      store.set_string(kPaidDayKey, DayText(quitTime));
      store.save();
    } else {
      sh::log_warning("the saved quit time \"" + lastPlayDate + "\" cannot be read; the daily streak starts again");
    }
  }
  if (judged) {
    quitDay = std::to_string(quitTime.day);
    quitMonth = std::to_string(quitTime.month);
    quitYear = std::to_string(quitTime.year);
    kind = Classify(quitTime, now);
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
  rewardDue = true;
  Play(sh::active(&object()), "DailyRewardArrival");
  ShowDay(kind == Return::broken_same_month ? "DayOne" : nullptr);
}

// The streak's day is saved when it is paid, not when it is shown: a game closed before
// COLLECT offers the same day again.
void DailyRewards::ShowDay(const char* dayObject) {
  SetActiveDay(LevelReward);
  Play(dayObject ? dayObject : "Day" + std::to_string(LevelReward), "DailyRewardDay");
}

void DailyRewards::SetActiveDay(int dayNumber) {
  sh::Object* o = sh::find_object("Day" + std::to_string(dayNumber) + "/Image");  // dynamic: the streak's day
  if (o && o->image()) o->image()->color = {1, 1, 1, 1};
}

int DailyRewards::AmountDue() const {
  if (!rewardDue || rewardCompleted || LevelReward < 0 || LevelReward >= static_cast<int>(DailyRewardAmount.size()))
    return 0;
  return DailyRewardAmount[LevelReward];
}

// The payment: the coins, the streak's day and the day paid go to the store in one save, so
// a game killed at any moment has either all of them or none.
void DailyRewards::TakeReward() {
  if (rewardCompleted) return;
  const int amount = AmountDue();
  rewardCompleted = true;
  if (!rewardDue) return;
  rewardDue = false;
  sh::Prefs& store = sh::prefs();
  // The day paid never goes back: a clock set back between the pop-up and COLLECT keeps the
  // later day.
  std::string day = DayText(sh::clock().now());
  if (const auto stored = store.get(kPaidDayKey))
    if (const std::string* text = std::get_if<std::string>(&*stored); text && ParseDay(*text) && *text > day)
      day = *text;
  store.set_int("LevelReward", LevelReward);
  store.set_string(kPaidDayKey, day);
  GlobalVariables* g = GlobalVariables::Instance();
  if (g) {
    start_routine(g->moneyCounter(amount, nullptr), "moneyCounter");  // adds, writes "coins", saves
  } else {
    store.save();
  }
}

void DailyRewards::Collect() { start_routine("CollectAndLeave"); }

sh::Routine DailyRewards::CollectAndLeave() {
  if (rewardCompleted) co_return;
  // The sixth day pays its own 1000 coins like the others.
  const int amount = AmountDue();
  TakeReward();
  // The pop-up's counter counts the day's coins in, "+10" to "+100", and the pop-up stays
  // until the count has ended.
  if (moneyText && amount != 0) {
    for (int step = 1; step <= kCountSteps; ++step) {
      moneyText->set_text("+" + std::to_string(static_cast<long long>(amount) * step / kCountSteps));
      co_await sh::wait(kCountTick);
    }
  }
  co_await sh::wait(kHoldAfterCount);
  // The main menu's counter behind the pop-up shows the balance it leaves.
  if (sh::Object* home = sh::active(coinHomeText); home && home->text())
    home->text()->set_text(std::to_string(GlobalVariables::coins));
  HideAfterSixtDay();
}

void DailyRewards::TakeSixthReward() { rewardCompleted = true; }

void DailyRewards::HideAfterSixtDay() { Play(sh::active(&object()), "DailyRewardDeparting"); }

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
