// --record and --replay headless, as a player or a developer uses them: the replay ends
// with the recorded figures without touching any store on disk, a damaged file is refused
// with its file and line, and a replay that the game does not follow says where.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct Dir {
  fs::path path = fs::temp_directory_path() / ("sh_replay_app_" + std::to_string(getpid()));
  Dir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
};

std::string value_of(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

// Records a short stretch of level 3 into `file`; returns "SCORE COINS" at its end.
std::string record(const fs::path& file, const fs::path& data) {
  ConsoleProcess game({"--record", file.string(), "--data-dir", data.string(), "--scene", "GamePlay", "--seed", "5",
                       "--set", "GlobalVariables.currentLevel=3"});
  EXPECT_EQ(game("wait 2.6"), "ok");
  EXPECT_EQ(game("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  EXPECT_EQ(game("wait 2.5"), "ok");
  for (int i = 0; i < 30; ++i) {
    const auto list = ListNumbers(game("get LevelGenerator LevelGenerator ingredientsList"));
    const int at = std::stoi(value_of(game("get LevelGenerator LevelGenerator currentIndexOfIngredient")));
    if (at >= 0 && at < static_cast<int>(list.size()))
      game("tap IngredientsHolder/#" + std::to_string(list[static_cast<size_t>(at)] - 1) + "/#0");
    EXPECT_EQ(game("wait 0.3"), "ok");
  }
  const std::string figures =
      value_of(game("get-static LevelGenerator score")) + " " + value_of(game("get-static GlobalVariables coins"));
  EXPECT_EQ(game("quit"), "ok");
  EXPECT_EQ(game.finish(), 0);
  return figures;
}

std::string figures_of(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex(R"(replay: scene GamePlay, level 3, mode 1, score (\d+), coins (\d+))")))
    return "(no summary in: " + out + ")";
  return m[1].str() + " " + m[2].str();
}

// The program with `args`, its standard error in `err`; the exit status.
int run(const std::vector<std::string>& args, const fs::path& err, std::string& out) {
  std::vector<std::string> all = {"/bin/sh", "-c", ""};
  std::string line = std::string(STACKHOUSE_BINARY);
  for (const auto& a : args) line += " '" + a + "'";
  all[2] = line + " 2>'" + err.string() + "'";
  int status = 0;
  out = RunProgram(all, "", status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReplayProgram, EndsWithTheRecordedFiguresAndLeavesTheStoreOnDiskAlone) {
  Dir dir;
  const fs::path file = dir.path / "run.txt";
  const std::string recorded = record(file, dir.path / "data");
  ASSERT_NE(recorded.substr(0, recorded.find(' ')), "0") << "the level was not played";

  // A store of someone else's progress, named as the replay's data folder.
  {
    ConsoleProcess other({"--data-dir", (dir.path / "mine").string(), "--scene", "GamePlay"});
    ASSERT_EQ(other("pref-set coins int 777"), "ok");
    ASSERT_EQ(other("pref-save"), "ok");
    other.finish();
  }
  std::string out;
  EXPECT_EQ(run({"--headless", "--replay", file.string(), "--data-dir", (dir.path / "mine").string()},
                dir.path / "err.txt", out),
            0)
      << ReadWholeFile(dir.path / "err.txt");
  EXPECT_EQ(figures_of(out), recorded);
  ConsoleProcess mine({"--data-dir", (dir.path / "mine").string(), "--scene", "GamePlay"});
  EXPECT_EQ(mine("pref-get coins"), "ok int 777") << "the replay's progress reached the disk";
}

TEST(ReplayProgram, ADamagedReplayIsRefusedWithItsFileAndLine) {
  Dir dir;
  const fs::path file = dir.path / "run.txt";
  record(file, dir.path / "data");
  std::string text = ReadWholeFile(file);
  const size_t run_line = text.find("\nrun\n");
  ASSERT_NE(run_line, std::string::npos);
  // The lines up to "run", then "f", then the damaged frame.
  const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(run_line), '\n')) + 4;
  text.insert(run_line + 5, "f\nf twice\n");
  std::ofstream(file) << text;
  std::string out;
  EXPECT_EQ(run({"--headless", "--replay", file.string()}, dir.path / "err.txt", out), 2);
  EXPECT_EQ(ReadWholeFile(dir.path / "err.txt"),
            "stackhouse: " + file.string() + ":" + std::to_string(line) + ": a frame lasts from 0 to 1 second\n");
}

TEST(ReplayProgram, AReplayTheGameDoesNotFollowSaysWhereAndExitsFour) {
  Dir dir;
  const fs::path file = dir.path / "run.txt";
  record(file, dir.path / "data");
  std::string text = ReadWholeFile(file);
  // What the ad services were asked first is not what the game asks.
  const size_t at = text.find("a second is_ready \"rewardedVideo\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 33, "a second is_ready \"anotherPlace\"");
  std::ofstream(file) << text;
  std::string out;
  EXPECT_EQ(run({"--headless", "--replay", file.string()}, dir.path / "err.txt", out), 4);
  EXPECT_NE(out.find("replay: the run went another way than recorded at frame "), std::string::npos) << out;
  EXPECT_NE(out.find("'second is_ready \"rewardedVideo\"' where line"), std::string::npos) << out;
}

}  // namespace
}  // namespace game::test
