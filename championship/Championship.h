// The championship's rules of play, for the kitchen controller: submitting the burger,
// the video offer, the judges' wait, the leaderboard with its prize and saves, the rival
// chefs, and undo. LevelGenerator's championship operations (SubmitMeal, UndoMeal, ...)
// are these functions applied to the controller; its routines run on the controller, so
// they end with the kitchen.
#pragma once

#include <string>

#include "platform/routine.h"

namespace game {

class LevelGenerator;

class Championship {
 public:
  // The player's place (1, 2 or 3) for a draw r in [0, 1]. Without the video: first up
  // to 0.6, second up to 0.85, third above; with it: first up to 0.85, second up to 0.98.
  static int PlaceFor(float r, bool videoWatched);
  // Coins paid for a place: 500, 100, 50.
  static int PrizeFor(int place);
  // The leaderboard's name label and place holder of a place ("Name1", "FirstPlaceHolder").
  static const char* NameLabel(int place);
  static const char* PlaceHolder(int place);

  static void SubmitMeal(LevelGenerator& k);
  static void CloseWatchVideoReview(LevelGenerator& k);
  static sh::Routine WaitForJudges(LevelGenerator& k);
  // Fills the leaderboard for the draw `r`, pays the prize and saves.
  static void GenerateLeaderBoardFood(LevelGenerator& k, bool videoWatched, float r);
  static std::string GetRandomName(const LevelGenerator& k);
  static void UndoMeal(LevelGenerator& k);
  static sh::Routine UndoMealCoorutine(LevelGenerator& k);

  // Seconds of cooldown a submission starts.
  static constexpr float kCooldown = 7200.f;
};

}  // namespace game
