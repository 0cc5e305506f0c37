// Many runs of the scripted player in one process: `stackhouse --headless --bot 1-60,w2:30,ta`
// and the balance report. Each run starts as a fresh process would (every class-level field
// back to its first value, the ad services as at start, a new engine, the saved progress as
// it was when the list began) but reads the templates and animators only once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot.h"
#include "engine/asset_cache.h"
#include "engine/engine.h"

namespace game {

struct PlayerModel;

// One run: a level of a world, a Time Attack run, or a championship burger.
struct BotRun {
  int mode = 1;   // GameplayMode: 1 the level mode, 2 Time Attack, 0 the championship
  int world = 1;  // 1, 2 or 3 as the player counts them
  int level = 1;
};

// A list of runs, items joined by commas: N (a level), N-M (levels N to M), either after
// "w2:" or "w3:" for another world (the first otherwise), "ta" (Time Attack) and "champ"
// (the championship). False with a message saying what is wrong.
bool ParseBotRuns(std::string_view text, std::vector<BotRun>& out, std::string& error);

// Sets a class-level field from CLASS.FIELD=VALUE, as --set does; false with why not.
bool ApplySetting(const std::string& setting, std::string& why);

struct BotSession {
  sh::EngineOptions options;           // step and seed of every run; data_dir: whose saved
                                       // progress each run starts from (memory only if empty)
  std::vector<std::string> settings;   // --set values, applied before each run's own fields
  const PlayerModel* model = nullptr;  // null: the steady player
  int pace = 24;                       // the steady player's frames between taps
  int start_coins = -1;                // >= 0: the store holds this many coins at the start
  std::shared_ptr<sh::AssetCache> assets = std::make_shared<sh::AssetCache>();
};

// Plays one run in a fresh engine. `error` is set when the scene cannot be loaded (the
// result then says nothing was started).
BotResult PlayRun(const BotSession& session, const BotRun& run, std::string& error);

}  // namespace game
