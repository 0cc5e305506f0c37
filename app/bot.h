// A scripted player for the kitchen: `stackhouse --headless --bot` plays one level by
// itself (the level, mode and world of --set, level 1 otherwise) and prints what happened.
#pragma once

namespace sh {
class Engine;
}

namespace game {

struct BotResult {
  int taps = 0;
  int score = 0;
  int meals = 0;
  int tips = 0;
  bool won = false;
  bool started = false;
};

// Taps the order's next item (or a tip on the counter) every `pace` frames until the
// level clock ends the level; `max_seconds` bounds the run.
BotResult PlayLevel(sh::Engine& engine, int pace, double max_seconds = 120.0);

}  // namespace game
