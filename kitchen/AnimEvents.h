// Animation-event hooks for animated objects of the scenes: scene loads, the start
// pop-up of a level, tip payments, win sparkles, sounds. startShowned makes the start
// pop-up appear once per visit to the gameplay scene.
#pragma once

#include "platform/component.h"

namespace game {

class AnimEvents : public sh::Component {
 public:
  SH_COMPONENT(AnimEvents)
  static void bind(sh::ClassBinder<AnimEvents>& b);

  void start() override { start_routine("StartingPopUp"); }

  void LoadGamePlayScene();
  void LoadMainScene();
  void LoadAdequateScene();
  void TurnOfLoading();
  void StartWorldChooser();
  void AddTips();
  void WinSparkles();
  void ChampionshipLeaderboard();
  void CustomerArrivalSound();
  void TimeUpDisableInteraction();
  void StartTipsDeparting();
  void CleanTipsAnimEvent();
  sh::Routine StartingPopUp();

  static inline bool startShowned = false;
};

}  // namespace game
