// The numbers the game is built around, named once: the worlds, the levels a world, and the
// stars that open each world. The saved record, the world and level choosers, their
// messages and the house ad's tips all take them from here.
#pragma once

#include <string>
#include <vector>

namespace game {

// Worlds on the map, and levels in each.
inline constexpr int kWorlds = 3;
inline constexpr int kLevelsPerWorld = 60;

// Stars the player needs for each world to open (index 0 is world 1, always open).
inline constexpr int kWorldOpensAt[kWorlds] = {0, 150, 310};

// Stars needed for world `world` (1-based) to open.
constexpr int StarsToOpen(int world) { return kWorldOpensAt[world - 1]; }

// The highest world `stars` open (1 to kWorlds).
constexpr int WorldsOpenAt(int stars) {
  int open = 1;
  for (int w = 2; w <= kWorlds; ++w)
    if (stars >= StarsToOpen(w)) open = w;
  return open;
}

// What the back key acts on (MenuManager::popupType, an int the scenes' buttons, the console
// and the tests set and read). The two scenes give most values a meaning each.
enum class BackKey : int {
  kNone = 0,  // both scenes: the back key is ignored (a level's start and its end)

  // The main scene
  kMainMenu = 1,          // the main menu itself: ignored, the game never quits from it
  kShop = 2,              // the shop
  kCrossPromotion = 3,    // the cross-promotion pop-up
  kSettings = 4,          // the settings pop-up
  kInterstitial = 5,      // the start-up interstitial
  kWorldChooser = 6,      // the world chooser
  kLevelChooser = 7,      // the level chooser: back returns to the world chooser
  kSpecialOffer = 8,      // the special offer
  kRate = 9,              // the rate prompt
  kMessageOverShop = 10,  // the message pop-up over the shop: back returns to the shop
  kMainMessage = 13,      // the message pop-up over the main menu

  // The kitchen
  kPlaying = 1,             // the kitchen in play: back opens the pause pop-up
  kPaused = 2,              // the pause pop-up
  kReopenShop = 3,          // after a message: back re-opens the shop
  kLeaderboard = 4,         // the championship's leaderboard: back leaves for the main menu
  kKitchenMessage = 5,      // the championship's message pop-up
  kKitchenShopOpen = 11,    // the shop opened from the pause: back closes it, the level runs on
  kChampionshipPopUp = 12,  // the championship pop-up before its leaderboard
};

// The tips the game's own house ad shows between levels (they name the thresholds above).
inline std::vector<std::string> HouseAdTips() {
  return {
      "Try TIME ATTACK: every finished order adds two seconds to the clock.",
      "The CHEF CHAMPIONSHIP: stack any burger you like and face two rival chefs.",
      "The seaside shack opens at " + std::to_string(StarsToOpen(2)) +
          " stars. Three stars a level get you there fast.",
      "The neon night market opens at " + std::to_string(StarsToOpen(3)) + " stars. Can you light it up?",
      "Grumpy customers still tip. Serve them quickly and watch the counter.",
      "Hints show the next ingredient: a good boost for the bigger burgers.",
  };
}

}  // namespace game
