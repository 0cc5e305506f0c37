// What a quit leaves behind, read by a second process: the store closed with the quit
// save in it (what the quit hooks wrote included), the recording whole and playing back to
// the same figures, the log and the standard error ending with their last lines. The same
// whether the program ends at once after its quit save or through its whole teardown
// (STACKHOUSE_FULL_EXIT=1, as a developer asks for it).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/console_process.h"
#include "tests/support/files.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::string value_of(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

struct Ending {
  const char* name;
  bool full_teardown;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class QuitLeaves : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sh_quit_" + std::string(GetParam().name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (GetParam().full_teardown) setenv("STACKHOUSE_FULL_EXIT", "1", 1);
  }
  void TearDown() override {
    unsetenv("STACKHOUSE_FULL_EXIT");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_P(QuitLeaves, TheStoreTheRecordingAndTheLogWhole) {
  const fs::path data = dir_ / "data", record = dir_ / "run.txt", log = dir_ / "log.txt", err = dir_ / "err.txt";
  std::string score, coins;
  {
    ConsoleProcess game({"--data-dir", data.string(), "--scene", "GamePlay", "--seed", "9", "--set",
                         "GlobalVariables.currentLevel=2", "--record", record.string(), "--log", log.string()},
                        err.string());
    ASSERT_EQ(game("clock 2026-03-04 05:06:07"), "ok");
    ASSERT_EQ(game("wait 2.6"), "ok");
    ASSERT_EQ(game("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
    ASSERT_EQ(game("wait 2.5"), "ok");
    for (int i = 0; i < 20; ++i) {
      const auto list = ListNumbers(game("get LevelGenerator LevelGenerator ingredientsList"));
      const int at = std::stoi(value_of(game("get LevelGenerator LevelGenerator currentIndexOfIngredient")));
      if (at >= 0 && at < static_cast<int>(list.size()))
        game("tap IngredientsHolder/#" + std::to_string(list[static_cast<size_t>(at)] - 1) + "/#0");
      ASSERT_EQ(game("wait 0.3"), "ok");
    }
    score = value_of(game("get-static LevelGenerator score"));
    coins = value_of(game("get-static GlobalVariables coins"));
    // Written by the quit hooks only.
    ASSERT_EQ(game("pref-has VremeQuit"), "ok 0");
    ASSERT_EQ(game("quit"), "ok");
    ASSERT_EQ(game.finish(), 0);
  }
  // Closed: its journal went back into the file, so the file alone holds the progress.
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
  EXPECT_TRUE(std::regex_search(last_line(ReadWholeFile(log)), std::regex(R"(^progress saved at quit at [0-9.]+ s)")))
      << ReadWholeFile(log);
  EXPECT_EQ(last_line(ReadWholeFile(err)), "stackhouse: recorded scene GamePlay, level 2, mode 1, score " + score +
                                               ", coins " + coins + " to " + record.string());

  ConsoleProcess after({"--data-dir", data.string(), "--scene", "GamePlay"});
  const std::string moment = after("pref-get VremeQuit");
  EXPECT_NE(moment.find("2026"), std::string::npos) << moment;
  EXPECT_NE(moment.find("5:06:"), std::string::npos) << moment;
  EXPECT_EQ(after("get-static GlobalVariables coins"), "ok " + coins);
  after.finish();

  int status = 0;
  const std::string out = RunProgram({STACKHOUSE_BINARY, "--headless", "--replay", record.string()}, "", status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("score " + score + ", coins " + coins), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitLeaves,
                         ::testing::Values(Ending{"AtOnce", false}, Ending{"ThroughTheTeardown", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
