/*
 * Counts down the patience of the customer at the counter and shows it as a shrinking, recolouring
 * bar and a changing mood. StartCustomerTimer runs the one-second routine TimerDecrease; at zero
 * that routine resets the clock, asks the kitchen for the next order and lets the count begin
 * again. Ticking goes on only while the kitchen's customerActive and gameActive() both hold, so
 * customerActive has to be set before the routine starts.
 */
#include "kitchen/CustomerTimer.h"

#include "audio/SoundManager.h"
#include "kitchen/LevelGenerator.h"
#include "platform/animator.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace game {

void CustomerTimer::bind(sh::ClassBinder<CustomerTimer>& b) {
  SH_OP(b, StartCustomerTimer);
  SH_OP(b, StopCustomerTimer);
  SH_OP(b, ResetCustomerTimer);
  SH_OP(b, ContinueCustomerTimer);
  SH_OP(b, GenerateNewOrder);
  SH_OP(b, TimeFreeze);
  SH_OP(b, AddTime);
  SH_ROUTINE(b, TimerDecrease);
  SH_ROUTINE(b, FreezeRoutine);
  // Whole seconds: the bar's step is 100 / counterTime and the tick counts to exactly 0.
  SH_FIELD(b, counterTime, sh::Range{1, 600, true});
  SH_FIELD(b, counterTimeStart);
  SH_FIELD(b, timeUnit);
  SH_FIELD(b, MyGreen);

  auto n = sh::needs(b);
  n.image(".", &CustomerTimer::timerImage);  // the patience bar
  n.component("LevelGenerator", &CustomerTimer::kitchen);
  n.animator("CharacterHolder/AnimationHolder", &CustomerTimer::Character)
      .states({"CharacterIdle", "CharacterNervous", "CharacterMad", "CharacterMadDeparting"});
  n.object("IngredientsHolder", &CustomerTimer::ingredientsHolder);
}

sh::Color CustomerTimer::BarColor(float fill, sh::Color green) {
  // With 12 s of patience each tick takes 1/12 of the bar: it is green down to 8 s left (0.667),
  // yellow from 7 s (0.583) to 4 s (0.333) and red from 3 s (0.25).
  const double f = fill;
  if (f < 0.33) return kRed;
  if (f < 0.66) return kYellow;
  return green;
}

float CustomerTimer::FullPatience() { return LevelGenerator::happyTimePowerActive ? 13.f : 12.f; }

void CustomerTimer::start() {
  timeUnit = 100.f / counterTime;
  counterTime = counterTimeStart = FullPatience();
}

void CustomerTimer::PlayMood(const char* state) {
  if (Character) Character->play(state);
}

sh::Routine CustomerTimer::TimerDecrease() {
  while (LevelGenerator::customerActive && LevelGenerator::gameActive()) {
    co_await sh::wait(1.0);
    if (timerImage) {
      timerImage->set_fill_amount(timerImage->fill_amount() - timeUnit * 0.01f);
      timerImage->color = BarColor(timerImage->fill_amount(), MyGreen);
    }
    counterTime -= 1.f;
    // The exact comparison holds because the count starts whole and moves in whole steps. From 12
    // s the moods are idle at 11 to 8, nervous at 7 to 4 and mad at 3 to 1.
    if (counterTime == 0.f) {
      if (LevelGenerator::HintsShown()) {
        if (sh::Object* holder = sh::active(ingredientsHolder))
          for (int k = 0; k < holder->child_count(); ++k)
            if (sh::Object* button = holder->child(k)->child(0); button && button->child(0))
              button->child(0)->set_active(false);
      }
      SoundManager::Cue(&SoundManager::Stop_CustomerMad);
      SoundManager::Cue(&SoundManager::Play_CustomerMadDeparting);
      PlayMood("CharacterMadDeparting");
      // Stops the very routine that is running here and restarts it after 0.7 s; the new order is
      // due after 0.3 s, so it is asked for before the clock runs again.
      ResetCustomerTimer();
      invoke("GenerateNewOrder", 0.3);
    } else if (counterTime >= 8.f) {
      PlayMood("CharacterIdle");
    } else if (counterTime >= 4.f) {
      PlayMood("CharacterNervous");
    } else if (counterTime > 0.f) {
      PlayMood("CharacterMad");
      SoundManager::Cue(&SoundManager::Play_CustomerMad);
      LevelGenerator::isMadCustomer = true;
    }
  }
}

void CustomerTimer::StartCustomerTimer() {
  LevelGenerator::customerActive = true;
  // Resuming within a second of a stop must not leave two ticking instances.
  stop_routine("TimerDecrease");
  start_routine("TimerDecrease");
}

void CustomerTimer::StopCustomerTimer() {
  stop_routine("TimerDecrease");
  LevelGenerator::customerActive = false;
}

void CustomerTimer::ResetCustomerTimer() {
  LevelGenerator::isMadCustomer = false;
  counterTime = FullPatience();
  StopCustomerTimer();
  if (timerImage) {
    timerImage->color = MyGreen;
    timerImage->set_fill_amount(1.f);
  }
  invoke("StartCustomerTimer", 0.7);
}

// Leaves customerActive alone: it must already be true, or the loop ends before its first wait.
// FreezeRoutine sets it just before calling this.
void CustomerTimer::ContinueCustomerTimer() {
  stop_routine("TimerDecrease");
  start_routine("TimerDecrease");
}

void CustomerTimer::GenerateNewOrder() {
  if (LevelGenerator* live = sh::active(kitchen)) live->GenerateNewOrder();
}

void CustomerTimer::TimeFreeze() { start_routine("FreezeRoutine"); }

sh::Routine CustomerTimer::FreezeRoutine() {
  LevelGenerator::customerActive = false;
  co_await sh::wait(5.0);
  LevelGenerator::customerActive = true;
  ContinueCustomerTimer();
}

void CustomerTimer::AddTime() {
  // Capped at the starting patience: of 12 s, 5 s left become 12 and not 15, while 1 s left
  // becomes 11.
  counterTime = std::min(counterTime + 10.f, counterTimeStart);
  if (timerImage) timerImage->set_fill_amount(timerImage->fill_amount() + timeUnit * 10.f * 0.01f);
}

}  // namespace game
