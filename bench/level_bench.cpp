// A whole level of the level mode played by a scripted player, headless with the fixed
// step: the cost of the game's own frame loop for the balancing tools.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/game_registry.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace {

// Collects a tip lying on the counter, or taps the next item the order asks for: one tap
// every `pace` frames.
struct ScriptedPlayer {
  int pace = 12;  // a tap every 0.2 s
  int wait = 0;
  int served = 0;

  void frame(sh::Engine& engine) {
    if (++wait < pace) return;
    wait = 0;
    sh::Object* holder = sh::find_object("LevelGenerator");
    auto* k = holder ? holder->get_component<game::LevelGenerator>() : nullptr;
    if (!k || !game::LevelGenerator::gameActive) return;
    sh::Object* button = nullptr;
    sh::Object* tips = sh::find_object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips");
    sh::Object* tip = tips && tips->child_count() > 0 ? tips->child(0) : nullptr;
    if (tip && tip->button() && tip->button()->interactable && tip->child(0) && tip->child(0)->animator() &&
        tip->child(0)->animator()->current_state() == "TipsArriving") {
      button = tip;  // collect the tip first, as a player would
    } else if (!k->sideFoodOrders.empty() && !k->sideFoodChecked) {
      button = sh::Console::resolve("SideFoodsHolder/#" + std::to_string(k->sideFoodOrders.front() - 1) + "/#0");
    } else if (!k->mainFoodFoodChecked && k->currentIndexOfIngredient < static_cast<int>(k->ingredientsList.size())) {
      const int n = k->ingredientsList[static_cast<size_t>(k->currentIndexOfIngredient)];
      button = sh::Console::resolve("IngredientsHolder/#" + std::to_string(n - 1) + "/#0");
    }
    if (button && button->button() && button->button()->interactable) {
      button->button()->click(*button);
      ++served;
    }
  }
};

void BM_WholeLevelByScriptedPlayer(benchmark::State& state) {
  sh::set_log_quiet(true);
  sh::register_game_components();
  int score = 0, taps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::GlobalVariables::GameplayMode = 1;
    game::GlobalVariables::currentLevel = static_cast<int>(state.range(0));
    game::GlobalVariables::numberOfWorldSelected = 1;
    game::GlobalVariables::tutorialPassed = true;
    game::GlobalVariables::instance = nullptr;
    game::LevelGenerator::score = 0;
    sh::EngineOptions opt;
    opt.seed = 42;
    auto engine = std::make_unique<sh::Engine>(opt);
    state.ResumeTiming();
    std::string error;
    if (!engine->world().load_now("GamePlay", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine->run_for(1.1);
    if (sh::Object* o = sh::find_object("LevelGenerator")) {
      auto* k = o->get_component<game::LevelGenerator>();
      k->StartGameChange();
      k->StartGame();
    }
    ScriptedPlayer player;
    player.pace = static_cast<int>(state.range(1));
    // 60 s of clock after the 1.5 s start, then the end of the level.
    for (int f = 0; f < 60 * 64; ++f) {
      engine->frame();
      player.frame(*engine);
    }
    score = game::LevelGenerator::score;
    taps = player.served;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["score"] = score;
  state.counters["taps"] = taps;
}
// A quick player (a tap every 0.2 s) on the first and the last level.
BENCHMARK(BM_WholeLevelByScriptedPlayer)
    ->Args({1, 12})
    ->Args({60, 12})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// What a steady player (a tap every 0.4 s, no mistakes) earns across the levels: the
// figures the level goals are set against.
BENCHMARK(BM_WholeLevelByScriptedPlayer)
    ->ArgsProduct({{1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}, {24}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
