// The customer's patience, on the gameplay object "CustomerTimerBar" (its image is the
// bar). Level mode only. Once a second the bar shortens and recolours and the customer's
// mood follows; at zero the customer leaves angry and the next order is asked for.
// Every customer waits 12 seconds, 13 with the happy-time boost.
#pragma once

#include "platform/component.h"
#include "platform/types.h"

namespace sh {
class Animator;
struct Image;
}  // namespace sh

namespace game {

class LevelGenerator;

class CustomerTimer : public sh::Component {
 public:
  SH_COMPONENT(CustomerTimer)
  static void bind(sh::ClassBinder<CustomerTimer>& b);

  void start() override;

  void StartCustomerTimer();
  void StopCustomerTimer();
  void ResetCustomerTimer();
  void ContinueCustomerTimer();
  void GenerateNewOrder();
  void TimeFreeze();
  void AddTime();
  sh::Routine TimerDecrease();
  sh::Routine FreezeRoutine();

  // The colour of a clock bar for its fill: red below a third, yellow below two thirds,
  // `green` above.
  static sh::Color BarColor(float fill, sh::Color green);
  static constexpr sh::Color kRed{1, 0, 0, 1};
  static constexpr sh::Color kYellow{1, 235 / 255.f, 4 / 255.f, 1};

  sh::Image* timerImage = nullptr;
  sh::Object* ingredientsHolder = nullptr;  // the counter, whose hints a lost customer clears
  float counterTime = 12.f;
  float counterTimeStart = 12.f;
  float timeUnit = 100.f / 12.f;
  sh::Color MyGreen{0.01961f, 0.97255f, 0.4549f, 1.f};
  sh::Animator* Character = nullptr;
  LevelGenerator* kitchen = nullptr;  // found once (see bind)

 private:
  // The patience of a new customer.
  static float FullPatience();
  void PlayMood(const char* state);
};

}  // namespace game
