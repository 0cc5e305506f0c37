// A run recorded in the window plays back headless to the same score and coins, and a run
// recorded headless plays back in the window to the same figures: a level (with the goal
// pop-up's extra-time video, which in the window holds the game under the house card),
// Time Attack, and a championship (its better-odds video watched).
#ifdef STACKHOUSE_HAS_SDL
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/desktop/window_program.h"
#include "tests/support/console_process.h"

namespace sh::test {
namespace {

namespace fs = std::filesystem;
using Command = std::function<std::string(const std::string&)>;

std::string value_of(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

bool active(const Command& cmd, const std::string& path) { return cmd("active " + path) == "ok 1"; }

// A player's tap. In the window it goes through the window's own pointer, as the mouse's
// press and release do (`click-at` the middle of the button); headless through `tap`.
bool g_window_taps = false;
bool tap(const Command& cmd, const std::string& path) {
  if (!g_window_taps) return cmd("tap " + path) == "ok";
  float x = 0, y = 0, w = 0, h = 0;
  const std::string r = cmd("rect " + path);
  if (std::sscanf(r.c_str(), "ok %f %f %f %f", &x, &y, &w, &h) != 4) return false;
  return cmd("click-at " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2)).rfind("ok", 0) == 0;
}

enum class Mode { level, time_attack, championship };

struct Case {
  const char* name;
  Mode mode;
  std::vector<std::string> args;
  bool window_records;  // false: headless records, the window replays
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Through the start pop-ups as a player: watches the goal pop-up's video where it offers one.
void start_play(const Command& cmd, bool watch_video) {
  ASSERT_EQ(cmd("wait 2.6"), "ok");
  const std::string goal = "PopUpGoal/AnimationHolder/Body/";
  bool started = false;
  for (int i = 0; i < 12 && !started; ++i) {
    if (watch_video && active(cmd, goal + "WatchVideoHolder/ButtonWatch")) {
      ASSERT_EQ(cmd("tap " + goal + "WatchVideoHolder/ButtonWatch"), "ok");
      watch_video = false;
      ASSERT_EQ(cmd("wait 6"), "ok");  // the house card runs five seconds in the window
      continue;
    }
    cmd("tap PopUpUnlocked/AnimationHolder/Body/ButtonContinue");
    started =
        cmd("tap " + goal + "ButtonPlay") == "ok" || cmd("tap PopUpMessage/AnimationHolder/Body/ButtonOk") == "ok";
    ASSERT_EQ(cmd("wait 0.5"), "ok");
  }
  ASSERT_TRUE(started);
  ASSERT_EQ(cmd("wait 2.5"), "ok");  // the tray arrives
}

// Taps the order's next item as it reads, a few times a second (in the window through its
// own pointer).
void serve(const Command& cmd, int taps) {
  int done = 0;
  for (int i = 0; i < taps * 3 && done < taps; ++i) {
    std::string item;
    const std::string sides = value_of(cmd("get LevelGenerator LevelGenerator sideFoodOrders"));
    if (!sides.empty() && cmd("get LevelGenerator LevelGenerator sideFoodChecked") == "ok 0") {
      item = "SideFoodsHolder/#" + std::to_string(std::stoi(sides.substr(0, sides.find('|'))) - 1) + "/#0";
    } else if (cmd("get LevelGenerator LevelGenerator mainFoodFoodChecked") == "ok 0") {
      const auto list = game::test::ListNumbers(cmd("get LevelGenerator LevelGenerator ingredientsList"));
      const int at = std::stoi(value_of(cmd("get LevelGenerator LevelGenerator currentIndexOfIngredient")));
      if (at >= 0 && at < static_cast<int>(list.size()))
        item = "IngredientsHolder/#" + std::to_string(list[static_cast<size_t>(at)] - 1) + "/#0";
    }
    if (!item.empty() && tap(cmd, item)) ++done;
    ASSERT_EQ(cmd("wait 0.2"), "ok");
  }
  ASSERT_GT(done, taps / 2);
}

void championship(const Command& cmd) {
  start_play(cmd, false);
  for (int n : {1, 3, 4, 5, 6, 2}) {
    ASSERT_TRUE(tap(cmd, "IngredientsHolder/#" + std::to_string(n - 1) + "/#0"));
    ASSERT_EQ(cmd("wait 0.3"), "ok");
  }
  ASSERT_TRUE(tap(cmd, "SideFoodsHolder/#0/#0"));
  ASSERT_EQ(cmd("wait 0.3"), "ok");
  ASSERT_EQ(cmd("tap SubmitHolder/ButtonSubmit"), "ok");
  ASSERT_EQ(cmd("wait 1"), "ok");
  const std::string offer = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/WatchVideoHolder/Panel/";
  for (int i = 0; i < 6; ++i) {
    if (cmd("tap " + offer + "ButtonWatch") == "ok") break;
    ASSERT_EQ(cmd("wait 0.5"), "ok");
  }
  ASSERT_EQ(cmd("wait 14"), "ok");  // the video, the judges, the leaderboard
}

// Plays the case; returns "SCORE COINS" as the game holds them at the end.
std::string play(const Command& cmd, Mode mode) {
  if (mode == Mode::championship) {
    championship(cmd);
  } else {
    start_play(cmd, mode == Mode::level);
    serve(cmd, mode == Mode::level ? 24 : 30);
  }
  return value_of(cmd("get-static LevelGenerator score")) + " " + value_of(cmd("get-static GlobalVariables coins"));
}

std::string figures_of(const std::string& text) {
  std::smatch m;
  if (!std::regex_search(text, m,
                         std::regex(R"(replay: scene \w+, level \d+, mode \d+, score (-?\d+), coins (-?\d+))")))
    return "(no summary)";
  return m[1].str() + " " + m[2].str();
}

class ReplayAcross : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayAcross, EndsWithTheRecordedScoreAndCoins) {
  if (Program::xvfb().empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const Case c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("sh_replay_" + std::string(c.name) + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "run.txt";
  std::vector<std::string> args = {"--record", file.string(), "--data-dir", (dir / "data").string(), "--seed", "21"};
  args.insert(args.end(), c.args.begin(), c.args.end());

  std::string recorded;
  if (c.window_records) {
    args.insert(args.begin(), "--console");
    Program game(args, kEnv, dir / "record.log", true);
    g_window_taps = true;
    recorded = play([&](const std::string& line) { return game(line); }, c.mode);
    ASSERT_EQ(game("quit"), "ok");
    ASSERT_EQ(game.wait(60), 0) << read_text(dir / "record.log");
  } else {
    game::test::ConsoleProcess game(args);
    g_window_taps = false;
    recorded = play([&](const std::string& line) { return game(line); }, c.mode);
    ASSERT_EQ(game("quit"), "ok");
    ASSERT_EQ(game.finish(), 0);
  }
  ASSERT_TRUE(fs::exists(file));
  ASSERT_NE(recorded, "0 0") << "the run earned nothing: nothing to compare";

  std::string replayed;
  if (c.window_records) {
    int status = 0;
    const std::string out =
        game::test::RunProgram({STACKHOUSE_BINARY, "--headless", "--replay", file.string()}, "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    replayed = figures_of(out);
  } else {
    const fs::path log = dir / "replay.log";
    Program game({"--replay", file.string(), "--log", log.string()}, kEnv, dir / "replay.err", false);
    EXPECT_EQ(game.wait(120), 0) << read_text(dir / "replay.err");
    replayed = figures_of(read_text(log));
  }
  EXPECT_EQ(replayed, recorded);
  fs::remove_all(dir);
}

const Case kCases[] = {
    {"LevelFromTheWindow", Mode::level, {"--scene", "GamePlay", "--set", "GlobalVariables.currentLevel=5"}, true},
    {"LevelIntoTheWindow", Mode::level, {"--scene", "GamePlay", "--set", "GlobalVariables.currentLevel=5"}, false},
    {"TimeAttackFromTheWindow",
     Mode::time_attack,
     {"--scene", "GamePlay", "--set", "GlobalVariables.GameplayMode=2"},
     true},
    {"TimeAttackIntoTheWindow",
     Mode::time_attack,
     {"--scene", "GamePlay", "--set", "GlobalVariables.GameplayMode=2"},
     false},
    {"ChampionshipFromTheWindow",
     Mode::championship,
     {"--scene", "GamePlay", "--set", "GlobalVariables.GameplayMode=0"},
     true},
    {"ChampionshipIntoTheWindow",
     Mode::championship,
     {"--scene", "GamePlay", "--set", "GlobalVariables.GameplayMode=0"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Replay, ReplayAcross, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sh::test
#endif  // STACKHOUSE_HAS_SDL
