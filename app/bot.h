// A scripted player for the kitchen: `stackhouse --headless --bot` plays one level by
// itself (the level, mode and world of --set, level 1 otherwise) the way a steady player
// would, and prints what happened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sh {
class Engine;
}

namespace game {

struct PlayerModel;

struct BotResult {
  int taps = 0;
  int score = 0;
  int meals = 0;
  int tips = 0;
  bool won = false;  // the level mode: the win menu
  int stars = 0;     // and the stars it shows
  int goal = 0;      // the level's goal from the level table
  // A modelled player's seconds from one tap to the next while building an order (the
  // first tap of an order, after its reading, is not counted).
  std::vector<double> tap_gaps;
  int slips = 0;              // a modelled player's taps on a wrong ingredient
  int served_after_slip = 0;  // and the orders it served after its first
  bool started = false;       // the level was set up and PLAY (or OK) taken
  bool finished = false;      // the level or run came to its end screen
  int layers = 0, sides = 0;  // the championship: the burger built
  int place = 0, prize = 0;   // and its place on the leaderboard, and the coins it won
  // What the player could not do in this build ("" when nothing): said plainly.
  std::string cannot;
};

// Goes through the start pop-ups as a player does (GREAT!, PLAY, OK), then taps what a
// player would next every `pace` frames: the tip of the tips tutorial while it waits, a tip
// lying on the counter, the order's next item; in the championship it builds a burger and
// submits it when SUBMIT can be pressed. Taps go through the console's `tap`, so only what
// a player could reach is tapped. `max_seconds` bounds the run. With a `model` the level
// mode and Time Attack are played by that modelled person instead (app/player_model.h),
// whose own random numbers start from `seed`; the championship is built as ever.
BotResult PlayLevel(sh::Engine& engine, int pace, double max_seconds = 600.0, const PlayerModel* model = nullptr,
                    uint64_t seed = 0);

// The line `--bot` prints for a result, and its exit status (0 played to the end, 1 not
// set up, 3 a part of the mode cannot be played yet).
std::string BotReport(const BotResult& r, int& status);

}  // namespace game
