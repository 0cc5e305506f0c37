// The championship's rules of play, for the kitchen controller: submitting the burger,
// the video offer, the judges' wait, the leaderboard with its prize and saves, the rival
// chefs, and undo. The kitchen's championship operations (SubmitMeal, UndoMeal, ...) are
// these functions applied to the view of itself it hands them (ChampionshipKitchen); its
// two routines ("WaitForJudges", "UndoMealCoorutine") keep their waits and run the steps
// between them from here.
#pragma once

#include <string>

#include <cstddef>

#include "championship/ChampionshipKitchen.h"

namespace game {

class Timer;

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

  // Starts the cooldown and marks a judgement due (one save), then either offers the video
  // (a video is ready) or sends the burger to the judges, whose place is drawn at once.
  static void SubmitMeal(ChampionshipKitchen& k);
  // The offer's answer: it leaves, the judges come and the place is drawn, with the better
  // odds when the video was watched to the end; either way the better odds are used up.
  // Without an open offer it does nothing.
  static void CloseWatchVideoReview(ChampionshipKitchen& k);
  // The offered video was skipped, failed or could not be shown: the offer is answered
  // with the usual odds (when the championship's offer is open).
  static void VideoNotWatched();
  // Draws the place with the better odds when the video was watched, which uses them up.
  static void Judge(ChampionshipKitchen& k);
  // At the main menu's start: a burger left with the judges (the game was quit or killed
  // during the offer or the judges) is judged with the usual odds, paid, and the player is
  // told in a message. The clock's component runs the telling a frame later, once the
  // main menu has set itself up.
  static void JudgeLeftOverBurger(Timer& clock);
  // Pays a burger left with the judges, if one is due, with the usual odds, in one save with
  // clearing its mark; its place, or 0 when none was due.
  static int PayLeftOverBurger();
  // The judges' two moments: arriving (0.5 s after they are called) and leaving (5 s on).
  static void JudgesArrive(ChampionshipKitchen& k);
  static void JudgesDepart(ChampionshipKitchen& k);
  // Fills the leaderboard for the draw `r`, pays the prize and saves it in one save with
  // clearing the judgement-due mark.
  static void GenerateLeaderBoardFood(ChampionshipKitchen& k, bool videoWatched, float r);
  static std::string GetRandomName(const ChampionshipKitchen& k);
  static void UndoMeal(ChampionshipKitchen& k);
  // An undo: what it read when it began (the last entry and its place); `valid` false for
  // an empty log or an entry that is neither a layer nor a side food.
  struct Undo {
    bool valid = false;
    size_t at = 0;
    int entry = 0;
  };
  // Reads the last entry and starts its departure.
  static Undo UndoBegin(ChampionshipKitchen& k);
  // 0.15 s later: takes the entry off, if it is still the last one at its place and the
  // count it lowers is above 0 (two undos pressed within the wait read the same entry).
  static void UndoEnd(ChampionshipKitchen& k, const Undo& undo);

  // Seconds of cooldown a submission starts.
  static constexpr float kCooldown = 7200.f;
  // The saved mark (integer 1) that a submitted burger has not been judged and paid yet.
  static constexpr const char* kJudgementDue = "ChefJudgementDue";
  // The place as the message says it: "1st", "2nd", "3rd".
  static std::string PlaceText(int place);
};

}  // namespace game
