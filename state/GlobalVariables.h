// The game state of the whole process: coins, mode, worlds, the level being played, what
// is in play, the star sums; and the saved level progress record ("AllLevels").
//
// One live component sits in the first scene that needs it. When it is created it loads the
// saved values (or writes the first-run values), reads or builds the progress record,
// renames its object "GlobalVariables" and keeps it alive through every scene change.
// When the application pauses or quits it saves the championship cooldown pair (the time
// left and its moment, "ChefTimer" and "VremeQuit").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"
#include "state/GameNumbers.h"

namespace game {

class GlobalVariables : public sh::Component {
 public:
  SH_COMPONENT(GlobalVariables)
  static void bind(sh::ClassBinder<GlobalVariables>& b);

  // The live instance, or else the first one found among the loaded objects (never made).
  static GlobalVariables* Instance();
  // The remembered instance is forgotten with it.
  ~GlobalVariables() override;

  void created() override;
  void application_quit() override;
  void application_pause(bool paused) override;

  // Adds `kolicina` coins (saved at once) and counts `moneyText` up to the new balance in
  // ten steps 0.07 s apart. The caller runs the routine on its own component.
  sh::Routine moneyCounter(int kolicina, sh::Text* moneyText);

  // ---- the level progress record
  void InitializeLevels();
  void ReadLevels();
  void GetStars(std::string msg);
  void ChangeStarsOnWorld(int numberOfWorldSelected, int newStars);
  // Console form of ChangeStarsOnWorld for the selected world: the stars earned.
  void ChangeStarsOnSelectedWorld(int newStars);

  // ---- class-level fields (process-wide, never reset)
  static inline sh::Handle<GlobalVariables> instance;
  static inline int numberOfStart = 0;
  static inline std::string applicationID = "com.stackhouse.burgers";
  static inline int coins = 0;
  static inline bool tutorialPassed = false;
  static inline bool happyTime = true;
  static inline bool tipMaster = true;
  static inline bool hintArrows = true;
  static inline int numberOfWorldSelected = 1;
  static inline int numberOfWorldUnlocked = 1;
  static inline int numberOfLvl = 1;
  static inline int numberOfUnlockedIngredients = 5;
  static inline int numberOfUnlockedSideFoods = 0;
  static inline int currentStars = 0;
  static inline int currentStarsWorld1 = 0;
  static inline int currentStarsWorld2 = 0;
  static inline int currentStarsWorld3 = 0;
  static inline int SceneToLoad = 1;
  static inline int currentLevel = 0;
  static inline int GameplayMode = 1;
  static inline int maxLevelWorld1 = 0;
  static inline int maxLevelWorld2 = 0;
  static inline int maxLevelWorld3 = 0;
  static inline bool removeAds = false;
  static inline bool doubleCoins = false;
  static inline bool startShowned = false;

  // ---- the progress record in memory
  std::vector<std::string> world1Stars;
  std::vector<std::string> world2Stars;
  std::vector<std::string> world3Stars;
  std::vector<std::string> allLevels;
  std::string pom;

  // The record's shape: three worlds of sixty levels.
  static constexpr int kWorlds = game::kWorlds;
  static constexpr int kLevelsPerWorld = game::kLevelsPerWorld;
  // The first record: level 1 of every world open, the rest locked.
  static std::string FirstRecord();
  // True when `record` has three sections of decimal entries, each -1 to 3. A section of
  // another length than the level table's is a record of a game with more or fewer levels a
  // world: it is read to the table's length (see ReadLevels), not refused.
  static bool RecordIsWellFormed(const std::string& record);

  // The saved progress's shape, "SaveVersion": written with the first save and raised by the
  // migration steps (SaveMigration.cpp) when a newer game reads an older store. A store of a
  // higher version than this game's is read and never saved over.
  static constexpr int kSaveVersion = 1;

 private:
  std::vector<std::string>* WorldStars(int world);
  // The record's entries past the table's length, per world (a record saved by a game with
  // more levels a world): kept and saved back after the table's, so no progress is lost.
  std::vector<std::string> recordTails = std::vector<std::string>(kWorlds);
};

}  // namespace game
