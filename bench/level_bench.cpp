// A whole level of the level mode played by the scripted player, headless with the fixed
// step: the cost of the game's own frame loop for the balancing tools, and what the steady
// player earns across the levels (the goals are set by build/balance from modelled players).
#include <benchmark/benchmark.h>

#include "app/bot.h"
#include "app/game_registry.h"
#include "engine/asset_cache.h"
#include "engine/engine.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/LevelGenerator.h"
#include "platform/log.h"
#include "state/GlobalVariables.h"

namespace {

// Arguments: the level, and the frames between two taps.
void BM_WholeLevelByScriptedPlayer(benchmark::State& state) {
  sh::set_log_quiet(true);
  sh::register_game_components();
  game::BotResult result;
  // One process playing level after level reads the templates and animators once.
  auto assets = std::make_shared<sh::AssetCache>();
  for (auto _ : state) {
    state.PauseTiming();
    game::GlobalVariables::GameplayMode = 1;
    game::GlobalVariables::currentLevel = static_cast<int>(state.range(0));
    game::GlobalVariables::numberOfWorldSelected = 1;
    game::GlobalVariables::tutorialPassed = true;
    game::GlobalVariables::instance = nullptr;
    game::LevelGenerator::score = 0;
    // Each visit to the kitchen shows its start pop-up once: a flag left from the last
    // iteration would leave the player nothing to start the level with.
    game::AnimEvents::startShowned = false;
    sh::EngineOptions opt;
    opt.seed = 42;
    opt.asset_cache = assets;
    auto engine = std::make_unique<sh::Engine>(opt);
    state.ResumeTiming();
    std::string error;
    if (!engine->world().load_now("GamePlay", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    result = game::PlayLevel(*engine, static_cast<int>(state.range(1)));
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["score"] = result.score;
  state.counters["tips"] = result.tips;
  state.counters["taps"] = result.taps;
}
// A quick player (a tap every 0.2 s) on the first and the last level.
BENCHMARK(BM_WholeLevelByScriptedPlayer)
    ->Args({1, 12})
    ->Args({60, 12})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// What a steady player (a tap every 0.4 s, no mistakes) earns across the levels.
BENCHMARK(BM_WholeLevelByScriptedPlayer)
    ->ArgsProduct({{1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}, {24}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
