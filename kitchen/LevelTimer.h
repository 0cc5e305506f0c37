// The level clock, on the gameplay object "LevelTimer": its image is the clock bar and
// the label of its first child shows mm:ss. It counts down once a second in the level
// mode and Time Attack, pauses and resumes play, carries the two in-level power-ups and
// the Time Attack bonus, and ends the level: the win or lose menu with its stars, or the
// Time Attack result.
#pragma once

#include "platform/component.h"
#include "platform/types.h"

namespace sh {
struct Image;
class Text;
}  // namespace sh

namespace game {

class CustomerTimer;
class LevelGenerator;

class LevelTimer : public sh::Component {
 public:
  SH_COMPONENT(LevelTimer)
  static void bind(sh::ClassBinder<LevelTimer>& b);

  void start() override;

  void StartLevelTimer();
  void StartTimerDecreaseForTut();
  void StopTimerDecrease();
  void SetTimerText();
  void TimeUpDisableInteraction();
  void PauseGame();
  void SetGameActive();
  void PauseTips();
  void UnpauseTips();
  void ActivateParticlesForCharacter();
  void ShowWinLosePopUpWithDelay();
  void TimeFreeze();
  void AddTime();
  void AddOrRemoveTime(int numerOfSeconds);
  sh::Routine TimerDecrease();
  sh::Routine FreezeRoutine();

  // Stars for a won level's score against its goal (0: lost).
  static int StarsFor(int score, int goal);
  // The clock text for a number of whole seconds ("01:15").
  static std::string ClockText(int total);

  static constexpr int kPowerUpPrice = 500;
  // The longest clock the add-time power-up is sold below, and the clock a rewarded
  // video gives the level.
  static constexpr float kVideoClock = 75.f;

  sh::Image* timerImage = nullptr;
  sh::Text* timerText = nullptr;
  sh::Color MyGreen{0.01961f, 0.97255f, 0.4549f, 1.f};
  sh::Color Add2GreenMain{0.69804f, 1.f, 0.f, 1.f};
  sh::Color Add2GreenOutline{0.00392f, 0.3098f, 0.04314f, 1.f};
  sh::Color Remove2RedMain{0.66275f, 0.01961f, 0.01961f, 1.f};
  sh::Color PowerMain{1.f, 0.92941f, 0.f, 1.f};
  sh::Color PowerOutline{0.58039f, 0.f, 0.f, 1.f};
  float counterTime = 60.f;
  float counterTimeStart = 60.f;
  int minutes = 0;
  int seconds = 0;
  float timeUnit = 100.f / 60.f;
  // The pause pop-up's pause and this clock's freeze: views of the kitchen's session.
  bool isPause() const;
  bool timeFrezzeActive() const;

  // ---- found once (see bind)
  LevelGenerator* kitchen = nullptr;
  CustomerTimer* customerTimer = nullptr;
  sh::Object* canvas = nullptr;  // with the menus (MenuHost) on it
  sh::Object *winMenu = nullptr, *loseMenu = nullptr, *timeAttackEndMenu = nullptr;
  // The clock's holder, the ice of a time freeze, the customer's head and its smoke, the
  // tips on the counter, the floating "+10" and the stars of the win menu: each used only
  // while it is active, as a lookup at the moment would have found it.
  sh::Object* clockHolder = nullptr;
  sh::Object *iceBg = nullptr, *iceMainTimer = nullptr, *iceCustomerTimer = nullptr;
  sh::Object *headBG = nullptr, *headParticles = nullptr, *clockSmoke = nullptr;
  sh::Object* tips = nullptr;
  sh::Object* coinHolder = nullptr;
  sh::Object* addTimeHolder = nullptr;
  sh::Text* addTimeLabel = nullptr;
  sh::Object *star2Holder = nullptr, *star3Holder = nullptr;
  sh::Object *ingredientsHolder = nullptr, *sideFoodsHolder = nullptr;
  sh::Object *addTimeImage = nullptr, *stopTimeImage = nullptr, *pauseButton = nullptr, *coinsText = nullptr;
  // The end menus' results: the meals, the tips and the score against the goal.
  sh::Object *timeAttackFinalText = nullptr, *aboveGoalText = nullptr;
  sh::Object *winMeals = nullptr, *winTips = nullptr, *winGoal = nullptr;
  sh::Object *loseMeals = nullptr, *loseTips = nullptr, *loseGoal = nullptr;

 private:
  // Shows an end-of-level menu of "Canvas/PopUps" through the menu manager.
  void ShowMenuOf(sh::Object* menu, const char* name);
  void MoveBar(float seconds_worth);
  void ClockState(const char* state);
  void ClockSpeed(float speed);
  // The head's smoke while the head is on the counter.
  sh::Object* HeadParticles() const;
  void ShowFloatingLabel(const std::string& text, sh::Color face, sh::Color outline);
  bool PayPowerUp();
  void NotEnoughCoins();
};

// Reports a purchase to the app's Android activity; logs the game's error line when
// there is no activity to reach.
void ReportToAndroid(const char* method, const char* power);

}  // namespace game
