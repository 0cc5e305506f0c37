// The daily reward, on the main menu's pop-up "DailyReward". A player who comes back on
// the next calendar day gets the next day of a six-day streak (100 to 500 coins, then
// 1000 on the sixth day); a missed day starts the streak again at day 1. The day is
// decided once per application start, when the component is created; the pop-up arrives
// by itself, pays when its collect button is pressed and then leaves.
//
// The comparison is with the last day paid ("DailyRewardPaidDay", saved with the coins and
// the streak's day "LevelReward" at COLLECT), so a reward is paid once per calendar day
// whatever the game is killed, paused or quit, and a clock set back pays nothing on the day
// it comes back to. A store without that day judges from the stamp "VremeQuit" (written by
// this component whenever the application is paused or quits), as older versions did. A day
// later than today pays nothing; a stamp that cannot be read counts as a broken streak.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/component.h"

namespace sh {
class Object;
class Text;
}  // namespace sh

namespace game {

class DailyRewards : public sh::Component {
 public:
  SH_COMPONENT(DailyRewards)
  static void bind(sh::ClassBinder<DailyRewards>& b);

  void created() override;
  void application_pause(bool paused) override;
  void application_quit() override;

  void Collect();
  void TakeReward();
  void TakeSixthReward();
  void HideAfterSixtDay();
  void SetActiveDay(int dayNumber);
  // Collects and then sends the pop-up away once the coins have counted up.
  sh::Routine CollectAndLeave();

  // How a return compares with the last stamp.
  enum class Return { same_day, consecutive, broken, broken_same_month };
  static Return Classify(const sh::DateTime& stamp, const sh::DateTime& today);

  static inline std::array<int, 7> DailyRewardAmount{0, 100, 200, 300, 400, 500, 1000};
  static inline int LevelReward = 0;
  // The day has been decided in this run: later visits to the main menu show nothing.
  static inline bool decidedThisRun = false;

  bool rewardCompleted = false;
  sh::Text* moneyText = nullptr;
  sh::Object* coinHomeText = nullptr;  // the main menu's counter behind the pop-up
  sh::DateTime quitTime;
  std::string lastPlayDate;
  std::string timeQuitString;
  std::string enterDay, enterMonth, enterYear;
  std::string quitDay, quitMonth, quitYear;

  // The saved day last paid, as "YYYY-MM-DD" (the first start counts as paid with nothing).
  static constexpr const char* kPaidDayKey = "DailyRewardPaidDay";
  static std::string DayText(const sh::DateTime& t);
  static std::optional<sh::DateTime> ParseDay(const std::string& text);

  // The day was due when this pop-up decided it and has not been paid yet.
  bool rewardDue = false;

  // After COLLECT the pop-up counts the day's coins in ten steps and holds the total a
  // moment before it leaves.
  static constexpr int kCountSteps = 10;
  static constexpr double kCountTick = 0.07;
  static constexpr double kHoldAfterCount = 0.4;

 private:
  void WriteStamp();
  void ShowDay(const char* dayObject);
  // The coins the day pays, 0 when nothing is due.
  int AmountDue() const;
};

}  // namespace game
