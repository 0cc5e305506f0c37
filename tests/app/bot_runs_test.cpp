// The scripted player over many runs in one process, and the players modelled on people.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/bot_runs.h"
#include "app/player_model.h"
#include "platform/log.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

TEST(BotRuns, ListsOfRunsAreReadOrRefusedWithTheReason) {
  struct Case {
    const char* text;
    std::vector<std::vector<int>> runs;  // mode, world, level
    const char* error;                   // a part of the message, or "" when it parses
  };
  const Case cases[] = {
      {"12", {{1, 1, 12}}, ""},
      {"3-5,w3:60", {{1, 1, 3}, {1, 1, 4}, {1, 1, 5}, {1, 3, 60}}, ""},
      {"w2:1-2,ta,champ", {{1, 2, 1}, {1, 2, 2}, {2, 1, 1}, {0, 1, 1}}, ""},
      {"0", {}, "the levels are 1 to 60"},
      {"59-61", {}, "the levels are 1 to 60"},
      {"5-3", {}, "the levels are 1 to 60"},
      {"w4:1", {}, "the worlds are w1, w2 and w3"},
      {"1,,2", {}, "is not a level"},
      {"1-", {}, "is not a level"},
      {"level5", {}, "is not a level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<BotRun> runs;
    std::string error;
    const bool ok = ParseBotRuns(c.text, runs, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
      EXPECT_EQ((std::vector<int>{runs[i].mode, runs[i].world, runs[i].level}), c.runs[i]) << i;
  }
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run after others in one process ends exactly as the same run alone in a fresh one:
// the runs before it leave tips counted on the counter, the tips tutorial done, the
// championship's leaderboard and Time Attack's clock behind, all class-level.
TEST(BotRuns, ARunAfterOthersInOneProcessEndsAsInAFreshProcess) {
  struct Case {
    const char* what;
    std::string list;                // the whole list; its last run is compared
    std::vector<std::string> alone;  // the --set values of the same run alone
    std::string player;
  };
  const Case cases[] = {
      {"the tutorial level after others", "12,ta,champ,1", {"GlobalVariables.currentLevel=1"}, "steady"},
      {"a later level after the tutorial", "1,w3:20,7", {"GlobalVariables.currentLevel=7"}, "average"},
      {"a level of the third world",
       "1,30,w3:30",
       {"GlobalVariables.currentLevel=30", "GlobalVariables.numberOfWorldSelected=0"},
       "novice"},
      {"Time Attack after levels", "1,2,ta", {"GlobalVariables.GameplayMode=2"}, "expert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir many_dir, alone_dir;
    int status = 0;
    const std::string many = RunProgram({STACKHOUSE_BINARY, "--headless", "--quiet", "--seed", "11", "--data-dir",
                                         many_dir.path().string(), "--player", c.player, "--bot", c.list},
                                        "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << many;
    std::vector<std::string> args = {STACKHOUSE_BINARY,         "--headless", "--quiet", "--seed", "11", "--data-dir",
                                     alone_dir.path().string(), "--player",   c.player,  "--bot"};
    for (const std::string& s : c.alone) {
      args.push_back("--set");
      args.push_back(s);
    }
    const std::string alone = RunProgram(args, "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << alone;
    const std::vector<std::string> lines = Lines(many);
    ASSERT_EQ(lines.size(), static_cast<size_t>(std::count(c.list.begin(), c.list.end(), ',') + 1)) << many;
    EXPECT_EQ(lines.back() + "\n", alone);
  }
}

// A list's runs start from the saved progress as the list found it (the first level after
// the tutorial was won is no tutorial any more), and leave it as it was.
TEST(BotRuns, AListStartsEveryRunFromTheSavedProgressAndWritesNone) {
  sh::test::TempDir dir;
  auto bot = [&](std::vector<std::string> more) {
    std::vector<std::string> args = {STACKHOUSE_BINARY, "--headless",        "--quiet", "--seed", "4",
                                     "--data-dir",      dir.path().string(), "--bot"};
    args.insert(args.end(), more.begin(), more.end());
    int status = 0;
    const std::string out = RunProgram(args, "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    return Lines(out);
  };
  const std::vector<std::string> tutorial = bot({});  // a single run saves what it won
  auto store = [&] {
    std::ifstream in(dir.path() / "prefs.sqlite3", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = store();
  const std::vector<std::string> list = bot({"1,1"});
  EXPECT_FALSE(before.empty());
  EXPECT_TRUE(store() == before) << "the list wrote the saved progress";
  const std::vector<std::string> after = bot({});
  ASSERT_EQ(tutorial.size(), 1u);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(list[0], tutorial[0]) << "the list did not read the saved progress";
  EXPECT_EQ(list[0], list[1]) << "the first run of the list changed what the second started from";
  EXPECT_EQ(after[0], list[0]) << "the list changed the saved progress";
}

TEST(PlayerModels, TimesGrowWithDistanceAndOrderAndShrinkWithSkill) {
  const PlayerModel& novice = *FindPlayerModel("novice");
  const PlayerModel& expert = *FindPlayerModel("expert");
  const Rect from{0, 0, 150, 150}, near{200, 0, 150, 150}, far{800, 0, 150, 150}, small{800, 0, 50, 50};
  for (const PlayerModel* m : {&novice, &expert}) {
    SCOPED_TRACE(m->name);
    EXPECT_LT(MovementTime(*m, from, near), MovementTime(*m, from, far));
    EXPECT_LT(MovementTime(*m, from, far), MovementTime(*m, from, small));
    EXPECT_NEAR(MovementTime(*m, from, from), m->fitts_a, 1e-9);  // no distance: the intercept
    EXPECT_LT(ReadingTime(*m, 3), ReadingTime(*m, 8));
    EXPECT_LT(SlipChance(*m, 3), SlipChance(*m, 10));
  }
  EXPECT_GT(MovementTime(novice, from, far), MovementTime(expert, from, far));
  EXPECT_GT(ReadingTime(novice, 5), ReadingTime(expert, 5));
  EXPECT_GT(SlipChance(novice, 5), SlipChance(expert, 5));
  EXPECT_EQ(FindPlayerModel("steady"), nullptr);
  EXPECT_FALSE(FindPlayerModel("expert")->boosts);
  EXPECT_TRUE(FindPlayerModel("expert+boosts")->boosts);
}

TEST(PlayerModels, TheRandomNumbersFollowTheSeedAndTheLogNormalIsRightSkewed) {
  PlayerRandom a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const double x = a.uniform();
    EXPECT_EQ(x, b.uniform());
    differs = differs || x != c.uniform();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_TRUE(differs);
  std::vector<double> draws;
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    draws.push_back(a.lognormal(0.2, 0.4));
    sum += draws.back();
    ASSERT_GT(draws.back(), 0.0);
  }
  std::nth_element(draws.begin(), draws.begin() + 10000, draws.end());
  EXPECT_NEAR(draws[10000], 0.2, 0.006);                  // the median asked for
  EXPECT_NEAR(sum / 20000, 0.2 * std::exp(0.08), 0.006);  // and a mean above it
}

// Over a level of the first world the modelled players earn in the order of their skill,
// and a modelled player's run follows its seed.
TEST(PlayerModels, PlayersEarnByTheirSkillAndFollowTheSeed) {
  auto play = [](const std::string& player, const std::string& seed) {
    sh::test::TempDir dir;
    int status = 0;
    const std::string out = RunProgram({STACKHOUSE_BINARY, "--headless", "--quiet", "--seed", seed, "--data-dir",
                                        dir.path().string(), "--player", player, "--bot", "25"},
                                       "", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    return out;
  };
  auto total = [](const std::string& line) {
    const size_t at = line.find(" with ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
  };
  const int novice = total(play("novice", "3")), average = total(play("average", "3")),
            expert = total(play("expert", "3"));
  EXPECT_LT(novice, average);
  EXPECT_LT(average, expert);
  EXPECT_EQ(play("average", "3"), play("average", "3"));
  EXPECT_NE(play("average", "3"), play("average", "4"));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Wrong taps happen, more for the novice than for the expert, and a player who made one
// builds the order again and goes on serving.
TEST(PlayerModels, WrongTapsAreMadeAndOrdersRebuilt) {
  sh::set_log_quiet(true);
  BotSession session;
  int slips[2] = {0, 0}, served_after[2] = {0, 0};
  for (int seed = 1; seed <= 3; ++seed)
    for (int who = 0; who < 2; ++who) {
      BotSession s = session;
      s.options.seed = static_cast<uint32_t>(seed);
      s.model = FindPlayerModel(who == 0 ? "novice" : "expert");
      std::string error;
      const BotResult r = PlayRun(s, {1, 1, 54}, error);
      ASSERT_EQ(error, "");
      ASSERT_TRUE(r.finished);
      slips[who] += r.slips;
      served_after[who] += r.served_after_slip;
    }
  EXPECT_GT(slips[0], slips[1]);
  EXPECT_GT(slips[0], 0);
  // A wrong tap costs an order, not the rest of the level.
  EXPECT_GT(served_after[0], 0);
  sh::set_log_quiet(false);
}

}  // namespace
}  // namespace game::test
