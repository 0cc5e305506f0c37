// Quitting by a signal: the headless program ends on SIGTERM, SIGINT and SIGHUP through
// its ordinary quit, so the quit save reaches the store; and a fatal signal leaves the
// replay of the run so far in the data folder, named on standard error, which plays back
// to the same figures.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/console_process.h"
#include "tests/support/files.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

fs::path fresh_dir(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("sh_signals_" + what + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct QuitSignal {
  int sig;
  const char* name;
};
void PrintTo(const QuitSignal& q, std::ostream* os) { *os << q.name; }

class QuitBySignal : public ::testing::TestWithParam<QuitSignal> {};

TEST_P(QuitBySignal, EndsThroughTheQuitSave) {
  const QuitSignal q = GetParam();
  const fs::path dir = fresh_dir(q.name);
  {
    ConsoleProcess game({"--data-dir", dir.string(), "--scene", "GamePlay", "--seed", "3"});
    ASSERT_EQ(game("clock 2026-05-06 07:08:09"), "ok");
    ASSERT_EQ(game("wait 1"), "ok");
    // Nothing has written the quit save's keys yet.
    ASSERT_EQ(game("pref-has VremeQuit"), "ok 0");
    ASSERT_EQ(game("pref-has ChefTimer"), "ok 0");
    // The program now waits for its next command line, as a test runner or a shell leaves it.
    ASSERT_EQ(kill(game.pid(), q.sig), 0);
    game.finish();
    ASSERT_TRUE(WIFEXITED(game.raw_status())) << q.name << " killed the program instead of ending it";
    EXPECT_EQ(WEXITSTATUS(game.raw_status()), 128 + q.sig);
  }
  // What the quit wrote, at the moment the run's clock read.
  ConsoleProcess after({"--data-dir", dir.string(), "--scene", "GamePlay"});
  EXPECT_EQ(after("pref-has ChefTimer"), "ok 1");
  const std::string moment = after("pref-get VremeQuit");
  EXPECT_NE(moment.find("2026"), std::string::npos) << moment;
  EXPECT_NE(moment.find("7:08:09"), std::string::npos) << moment;
  after.finish();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignal,
                         ::testing::Values(QuitSignal{SIGTERM, "SIGTERM"}, QuitSignal{SIGINT, "SIGINT"},
                                           QuitSignal{SIGHUP, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The figures of a `replay: ...` summary line.
struct Figures {
  int score = -1, coins = -1;
};
Figures figures_of(const std::string& text) {
  Figures f;
  std::smatch m;
  if (std::regex_search(text, m,
                        std::regex(R"(replay: scene \w+, level \d+, mode \d+, score (-?\d+), coins (-?\d+))"))) {
    f.score = std::stoi(m[1]);
    f.coins = std::stoi(m[2]);
  }
  return f;
}

std::string value_of(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

struct Fatal {
  int sig;
  const char* name;
};
void PrintTo(const Fatal& f, std::ostream* os) { *os << f.name; }

class CrashReplay : public ::testing::TestWithParam<Fatal> {};

// A level played for a while, then the program is struck down between two commands: the
// replay it leaves behind plays to the same score and coins.
TEST_P(CrashReplay, IsWrittenToTheDataFolderAndReproducesTheRun) {
  const Fatal f = GetParam();
  const fs::path dir = fresh_dir(std::string("crash_") + f.name);
  const fs::path err = dir / "stderr.txt";
  std::string score, coins;
  {
    ConsoleProcess game(
        {"--data-dir", dir.string(), "--scene", "GamePlay", "--seed", "11", "--set", "GlobalVariables.currentLevel=4"},
        err.string());
    ASSERT_EQ(game("wait 2.6"), "ok");
    ASSERT_EQ(game("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
    ASSERT_EQ(game("wait 2.5"), "ok");
    // The first order, tapped as it reads, then some seconds of the level.
    int served = 0;
    for (int i = 0; i < 40 && served < 12; ++i) {
      const auto list = ListNumbers(game("get LevelGenerator LevelGenerator ingredientsList"));
      const int at = std::stoi(value_of(game("get LevelGenerator LevelGenerator currentIndexOfIngredient")));
      if (at >= 0 && at < static_cast<int>(list.size()) &&
          game("tap IngredientsHolder/#" + std::to_string(list[static_cast<size_t>(at)] - 1) + "/#0") == "ok")
        ++served;
      ASSERT_EQ(game("wait 0.25"), "ok");
    }
    ASSERT_GT(served, 3);
    score = value_of(game("get-static LevelGenerator score"));
    coins = value_of(game("get-static GlobalVariables coins"));
    ASSERT_EQ(kill(game.pid(), f.sig), 0);
    game.finish();
    EXPECT_FALSE(WIFEXITED(game.raw_status()) && WEXITSTATUS(game.raw_status()) == 0);
  }
  const std::string said = ReadWholeFile(err);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(is in (\S+crash-replay-\S+\.txt))"))) << said;
  const fs::path replay = m[1].str();
  EXPECT_EQ(replay.parent_path(), dir);
  ASSERT_TRUE(fs::exists(replay)) << said;
  EXPECT_NE(said.find(f.name), std::string::npos) << said;

  int status = 0;
  const std::string out = RunProgram({STACKHOUSE_BINARY, "--headless", "--replay", replay.string()}, "", status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  const Figures got = figures_of(out);
  EXPECT_EQ(std::to_string(got.score), score) << out;
  EXPECT_EQ(std::to_string(got.coins), coins) << out;
  EXPECT_NE(score, "0");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReplay, ::testing::Values(Fatal{SIGSEGV, "SIGSEGV"}, Fatal{SIGABRT, "SIGABRT"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
