// Levels whose data is damaged, played through the program's console from a copy of the
// shipped assets: such a level is refused with a message instead of being played, and a
// missing row in the level table moves no other level's goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scene_file.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/files.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the shipped file has no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The shipped assets with the level table and the gameplay scene replaced by edited
// copies; every other folder is linked.
struct DamagedAssets {
  DamagedAssets(const std::function<std::string(std::string)>& levels,
                const std::function<std::string(std::string)>& scene) {
    const fs::path shipped = sh::assets_dir();
    for (const auto& entry : fs::directory_iterator(shipped)) {
      const std::string name = entry.path().filename().string();
      if (name != "resources" && name != "scenes") fs::create_directory_symlink(entry.path(), dir.path() / name);
    }
    fs::create_directories(dir.path() / "resources" / "Levels");
    // Resources are read only from inside their folder, so the customer table and the
    // catalogue (the counter's pictures) are copied.
    fs::copy(shipped / "resources" / "Characters", dir.path() / "resources" / "Characters");
    fs::copy(shipped / "resources" / "Catalogue", dir.path() / "resources" / "Catalogue");
    std::ofstream(dir.path() / "resources" / "Levels" / "Levels.xml")
        << levels(ReadWholeFile(shipped / "resources" / "Levels" / "Levels.xml"));
    fs::create_directories(dir.path() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
      const std::string text = ReadWholeFile(entry.path());
      std::ofstream(dir.path() / "scenes" / entry.path().filename())
          << (entry.path().filename() == "GamePlay.xml" ? scene(text) : text);
    }
  }
  sh::test::TempDir dir;
};

// Level 3's row gone, level 5's goal 0: both refused; level 4 keeps its own goal.
std::string DamagedTable(std::string text) {
  const size_t from = text.find("<level number=\"3\">");
  const size_t to = text.find("<level number=\"4\">");
  text.erase(from, to - from);
  const size_t goal = text.find("<goal>", text.find("<level number=\"5\">")) + 6;
  return text.replace(goal, text.find("</goal>", goal) - goal, "0");
}

std::string Same(std::string text) { return text; }

std::string NoClock(std::string text) {
  return Replaced(text, "<component class=\"LevelTimer\" counterTime=\"60\"/>",
                  "<component class=\"LevelTimer\" counterTime=\"0\"/>");
}

// The line of the shipped gameplay scene that holds `text`, counted from 1.
int LineOf(const std::string& text) {
  const std::string scene = ReadWholeFile(fs::path(sh::assets_dir()) / "scenes" / "GamePlay.xml");
  const size_t at = scene.find(text);
  return at == std::string::npos
             ? 0
             : static_cast<int>(std::count(scene.begin(), scene.begin() + static_cast<long>(at), '\n')) + 1;
}

TEST(DamagedLevel, ALevelWithBrokenDataIsRefusedWithAMessage) {
  const DamagedAssets table(DamagedTable, Same);
  const DamagedAssets clock(Same, NoClock);
  const std::string no_clock = "GamePlay.xml:" + std::to_string(LineOf("<component class=\"LevelTimer\"")) +
                               ": LevelTimer.counterTime: must be a whole number from 1 to 3600, got 0";
  // The table's faults name its file, as a player or maintainer would open it.
  const std::string table_file = fs::canonical(table.dir.path() / "resources" / "Levels" / "Levels.xml").string();
  struct Case {
    const char* what;
    const DamagedAssets& assets;
    int level;
    std::string logged;  // the error that names the fault, "" for a level that plays
    const char* goal;    // the goal label of a level that plays
  };
  const Case cases[] = {
      {"missing row", table, 3, table_file + ": no row for level 3; it cannot be played", ""},
      {"goal of 0", table, 5, table_file + ":34: goal 0 is below 1; level 5 cannot be played", ""},
      {"the level between them", table, 4, "", "0/86"},
      {"clock of 0 s", clock, 1, no_clock, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir data;
    const std::string log = (data.path() / "game.log").string();
    ConsoleProcess run({"--assets", c.assets.dir.path().string(), "--scene", "GamePlay", "--data-dir",
                        data.path().string(), "--log", log, "--set",
                        "GlobalVariables.currentLevel=" + std::to_string(c.level), "--set",
                        "GlobalVariables.tutorialPassed=1"});
    ASSERT_EQ(run("wait 3"), "ok");  // the set-up, then the start pop-up opens
    const bool refused = !c.logged.empty();
    if (!refused) {
      EXPECT_EQ(run("anim PopUpGoal"), "ok Open 1");
      EXPECT_EQ(run("text MainGoalText"), std::string("ok ") + c.goal) << "the level's own goal";
      continue;
    }
    EXPECT_EQ(run("anim PopUpGoal"), "ok Closed 1") << "no goal pop-up, so no PLAY";
    EXPECT_EQ(run("text PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"),
              "ok LEVEL " + std::to_string(c.level));
    EXPECT_EQ(run("text PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"),
              "ok This level cannot be played: the game's data for it is damaged.");
    EXPECT_EQ(run("tap PopUpMessage/AnimationHolder/Body/ButtonOk"), "ok");
    EXPECT_EQ(run("wait 3"), "ok");
    EXPECT_EQ(run("get-static LevelGenerator gameActive"), "ok 0") << "the level never starts";
    EXPECT_EQ(run("get LevelGenerator LevelGenerator ingredientsList"), "ok") << "no order comes";
    EXPECT_EQ(run("quit"), "ok");
    run.finish();
    EXPECT_NE(ReadWholeFile(log).find(c.logged), std::string::npos) << ReadWholeFile(log);
  }
}

}  // namespace
}  // namespace game::test
