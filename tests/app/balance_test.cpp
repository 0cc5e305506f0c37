// The balance report and the goals set from it: a few of its runs played again with their
// seeds must give the checked-in figures (a change to scoring, to the customers or to the
// modelled players that moves the balance shows here), the level table's goals keep the
// rule they were set by, and the tool gives the same report on any number of workers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/bot_runs.h"
#include "app/player_model.h"
#include "platform/log.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/files.h"

namespace game::test {
namespace {

// STACKHOUSE_TEST_DATA lies two directories below the root that holds tools/data and
// assets/resources, so two parent_path steps reach it. The macro must not end in a slash: the
// first step would then only drop the slash.
const std::filesystem::path kSource = std::filesystem::path(STACKHOUSE_TEST_DATA).parent_path().parent_path();

// One line of the report. The strings stand first here, not in the order of the columns, and
// ReadReport fills the members by position, so a member moved or added here has to be matched
// there.
struct Row {
  std::string mode, player;
  int world = 0, level = 0, seed = 0, meals = 0, tips = 0, total = 0, stars = 0, won = 0, goal = 0, place = 0;
};

// A wrong header or a line of the wrong length fails the test that is running, but reading goes
// on, so one damaged file shows all such lines at once. A file that cannot be opened gives an
// empty first line, which fails the header check, and no rows. A number cell without digits makes
// std::stoi throw.
std::vector<Row> ReadReport(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "mode,world,level,player,seed,meals,tips,total,stars,won,goal,place") << path;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    // The split yields no cell after a final comma, so a line whose last cell is empty counts 11
    // and is reported here before f[11] is read.
    if (f.size() != 12) {
      ADD_FAILURE() << path << ": " << line;
      continue;
    }
    // The player is the fourth column but the second member, hence f[3] ahead of f[1].
    rows.push_back({f[0], f[3], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6]),
                    std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9]), std::stoi(f[10]), std::stoi(f[11])});
  }
  return rows;
}

// Gives the first matching row, or null when there is none. The pointer leads into rows, so the
// vector must outlive it and stay unchanged.
const Row* Find(const std::vector<Row>& rows, const std::string& mode, int world, int level, const std::string& player,
                int seed) {
  for (const Row& r : rows)
    if (r.mode == mode && r.world == world && r.level == level && r.player == player && r.seed == seed) return &r;
  return nullptr;
}

// The goals come in the order of the file, so level n is at index n - 1. Only plain digits right
// between the tags match. An unreadable file gives an empty list, which the caller's size check
// catches.
std::vector<int> LevelGoals() {
  std::ifstream in(kSource / "assets/resources/Levels/Levels.xml");
  std::stringstream text;
  text << in.rdbuf();
  // The regex iterators point into this string, so it needs a name and must live through the loop.
  const std::string s = text.str();
  std::vector<int> goals;
  const std::regex goal("<goal>([0-9]+)</goal>");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), goal); it != std::sregex_iterator(); ++it)
    goals.push_back(std::stoi((*it)[1]));
  return goals;
}

TEST(Balance, RunsOfTheReportPlayedAgainGiveItsFigures) {
  const std::vector<Row> report = ReadReport(kSource / "tools/data/balance_report.csv");
  struct Case {
    const char* mode;
    int world, level;
    const char* player;
    int seed;
  };
  // The tutorial level, a level with a side food and one with four, another world, the
  // expert's boosts, and Time Attack.
  const Case cases[] = {
      {"level", 1, 1, "novice", 1},        {"level", 1, 10, "average", 2}, {"level", 1, 54, "average", 1},
      {"level", 1, 30, "expert", 2},       {"level", 3, 50, "novice", 3},  {"level", 1, 46, "expert+boosts", 1},
      {"time-attack", 1, 1, "average", 4},
  };
  BotSession session;
  sh::set_log_quiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.world) + ":" + std::to_string(c.level) + " " + c.player +
                 " seed " + std::to_string(c.seed));
    const Row* want = Find(report, c.mode, c.world, c.level, c.player, c.seed);
    ASSERT_NE(want, nullptr) << "not in the report";
    // Each case works on its own copy, so the seed, model and coins set for one do not carry over
    // to the next.
    BotSession s = session;
    s.options.seed = static_cast<uint32_t>(c.seed);
    // FindPlayerModel gives null for a name it does not know, "steady" among them, and the next
    // line reads through the pointer: a case may only name a modelled player.
    s.model = FindPlayerModel(c.player);
    s.start_coins = s.model->boosts ? 100000 : -1;
    const BotRun run{std::string(c.mode) == "level" ? 1 : 2, c.world, c.level};
    std::string error;
    const BotResult r = PlayRun(s, run, error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(r.finished) << r.cannot;
    EXPECT_EQ(r.meals, want->meals);
    // Time Attack is held to its number of meals alone; the other figures are compared for levels
    // only.
    if (run.mode == 1) {
      EXPECT_EQ(r.tips, want->tips);
      EXPECT_EQ(r.score, want->total);
      EXPECT_EQ(r.stars, want->stars);
      EXPECT_EQ(r.won ? 1 : 0, want->won);
      EXPECT_EQ(r.goal, want->goal);
    }
  }
  sh::set_log_quiet(false);
}

// The goals are the report's: the average player wins at least 9 of 10 everywhere, the
// novice at least 6 of 10 over the first ten levels, and no goal is below the one before.
TEST(Balance, TheLevelGoalsKeepTheRuleTheyWereSetBy) {
  const std::vector<Row> report = ReadReport(kSource / "tools/data/balance_report.csv");
  const std::vector<int> goals = LevelGoals();
  ASSERT_EQ(goals.size(), static_cast<size_t>(GlobalVariables::kLevelsPerWorld));
  // Equal neighbours pass. The message names the later of the two: i = 1 compares levels 1 and 2
  // and says "level 2".
  for (size_t i = 1; i < goals.size(); ++i) EXPECT_LE(goals[i - 1], goals[i]) << "level " << i + 1;
  for (int level = 1; level <= GlobalVariables::kLevelsPerWorld; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::map<std::string, std::pair<int, int>> wins;  // player: won, played
    for (const Row& r : report) {
      if (r.mode != "level" || r.world != 1 || r.level != level) continue;
      // Ties the checked-in report to the level table: a goal edited in Levels.xml without a new
      // report fails here, since the wins below were counted against the old goal.
      EXPECT_EQ(r.goal, goals[static_cast<size_t>(level - 1)]) << "the report was made against other goals";
      // Reaching the goal exactly is a win: a total of 900 against a goal of 900 must have won =
      // 1.
      EXPECT_EQ(r.won, r.total >= r.goal ? 1 : 0);
      wins[r.player].first += r.won;
      wins[r.player].second += 1;
    }
    // With exactly ten runs, the 9 below means nine of ten. A player without rows gets a fresh 0,
    // 0 pair from the map, so missing runs stop the test here.
    ASSERT_EQ(wins["average"].second, 10);
    EXPECT_GE(wins["average"].first, 9);
    if (level <= 10) {
      EXPECT_GE(wins["novice"].first, 6);
    }
  }
}

TEST(Balance, TheToolGivesOneReportOnAnyNumberOfWorkers) {
  sh::test::TempDir one, three;
  int status = 0;
  const std::string out1 = RunProgram(
      {STACKHOUSE_BALANCE, "--seeds", "1", "--levels", "1-2", "--jobs", "1", "--out", one.path().string()}, "", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out1;
  const std::string out3 =
      RunProgram({STACKHOUSE_BALANCE, "--seeds", "1", "--levels", "1-2", "--jobs", "3", "--out", three.path().string()},
                 "", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out3;
  const std::string report = ReadWholeFile(one.path() / "report.csv");
  // The whole text is compared, so rows written in the order the workers finish would fail even
  // with the right figures.
  EXPECT_EQ(report, ReadWholeFile(three.path() / "report.csv"));
  // Three players and the boosts row on two levels, Time Attack by three, two championships.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1 + 4 * 2 + 3 + 2) << report;
  // The leading newline pins the match to the start of a row.
  EXPECT_NE(report.find("\ntime-attack,1,1,expert,1,"), std::string::npos) << report;
  // A row with seed 2 is expected although --seeds is 1: the report holds two championships even
  // then.
  EXPECT_NE(report.find("\nchampionship,1,1,steady,2,"), std::string::npos) << report;
  const std::string svg = ReadWholeFile(one.path() / "curve.svg");
  for (const char* what : {"<svg", "novice", "average", "expert+boosts", "3 stars above", "</svg>"})
    EXPECT_NE(svg.find(what), std::string::npos) << what;
  for (const char* what : {"cannot win:", "Share of tips in the total:", "Time Attack", "Chef Championship over 2"})
    EXPECT_NE(out1.find(what), std::string::npos) << what << "\n" << out1;
}

TEST(Balance, ADamagedReportIsRefusedWithItsLine) {
  sh::test::TempDir dir;
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"mode,world\n", ":1: not a balance report"},
      {"mode,world,level,player,seed,meals,tips,total,stars,won,goal,place\nlevel,1,1,novice,1,5,5,10,1,1,9,0\n"
       "level,1,x,novice,1,5,5,10,1,1,9,0\n",
       ":3: expected 12 cells"},
      {"mode,world,level,player,seed,meals,tips,total,stars,won,goal,place\nlevel,1,1,novice,1,5,5,10,1,1,9,0\n",
       "has no average runs of level 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const std::filesystem::path file = dir.path() / "report.csv";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool starts. Opening it truncates what the case before wrote.
    std::ofstream(file) << c.text;
    int status = 0;
    // The shell is there for 2>&1, which puts the tool's error messages into the captured output.
    // Its exit status is that of the tool, its last command.
    const std::string out = RunProgram(
        {"/bin/sh", "-c", std::string(STACKHOUSE_BALANCE) + " --write-goals '" + file.string() + "' 2>&1"}, "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace game::test
