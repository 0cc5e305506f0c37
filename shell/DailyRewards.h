// The daily reward, on the main menu's pop-up "DailyReward". A player who comes back on
// the next calendar day gets the next day of a six-day streak (100 to 500 coins, then
// 1000 on the sixth day); a missed day starts the streak again at day 1. The day is
// decided once per application start, when the component is created; the pop-up arrives
// by itself, pays when its collect button is pressed and then leaves.
//
// The comparison is with the stamp "VremeQuit", which this component writes whenever the
// application is paused or quits. A stamp later than today pays nothing; a stamp that
// cannot be read counts as a broken streak.
#pragma once

#include <array>
#include <string>

#include "platform/clock.h"
#include "platform/component.h"

namespace sh {
class Text;
}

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
  sh::DateTime quitTime;
  std::string lastPlayDate;
  std::string timeQuitString;
  std::string enterDay, enterMonth, enterYear;
  std::string quitDay, quitMonth, quitYear;

  // How long the pop-up stays after collecting: the ten steps of the coin count-up.
  static constexpr double kLeaveAfter = 0.9;

 private:
  void WriteStamp();
  void ShowDay(const char* dayObject);
};

}  // namespace game
