// Animation-event hooks for animated objects of the scenes: scene loads, the start
// pop-up of a level, tip payments, win sparkles, sounds. startShowned makes the start
// pop-up appear once per visit to the gameplay scene.
#pragma once

#include "platform/component.h"

namespace game {

class MenuHost;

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

  // Both scenes: the menu manager and the pop-ups. The main menu's world chooser; the
  // kitchen's win sparkles and the championship's leaderboard.
  MenuHost* Manager() const;
  void ShowPopUp(const char* name);

  sh::Object* canvas = nullptr;  // with the menus (MenuHost) on it
  sh::Object* popUps = nullptr;
  sh::Object* worldChooser = nullptr;
  sh::Object* winSparkles = nullptr;
  sh::Object* leaderBoard = nullptr;
};

}  // namespace game
