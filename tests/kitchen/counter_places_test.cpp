// The counter's places come from the catalogue: a copy of the shipped assets whose catalogue
// swaps two ingredients' slots and two side foods' slots, played through the program's
// console. Each button serves and shows what the catalogue puts at its place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene_file.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/files.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << "the shipped catalogue has no " << from;
  text.replace(at, from.size(), to);
}

// The shipped assets, every folder linked but the resources (copied), whose catalogue is edited:
// patty and cheese trade places, and so do fries and soda.
struct SwappedAssets {
  SwappedAssets() {
    const fs::path shipped = sh::assets_dir();
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "resources")
        fs::create_directory_symlink(entry.path(), dir.path() / entry.path().filename());
    // Resources are read only from inside their folder, so they are copied.
    fs::copy(shipped / "resources", dir.path() / "resources", fs::copy_options::recursive);
    std::string catalogue = ReadWholeFile(shipped / "resources" / "Catalogue" / "Catalogue.xml");
    Replace(catalogue, R"(name="Patty" slot="2")", R"(name="Patty" slot="3")");
    Replace(catalogue, R"(name="Cheese" slot="3")", R"(name="Cheese" slot="2")");
    Replace(catalogue, R"(name="Fries" slot="0")", R"(name="Fries" slot="1")");
    Replace(catalogue, R"(name="Soda" slot="1")", R"(name="Soda" slot="0")");
    std::ofstream(dir.path() / "resources" / "Catalogue" / "Catalogue.xml") << catalogue;
  }
  sh::test::TempDir dir;
};

// The edited catalogue's places, as a player sees them on the counter.
int IngredientPlace(int id) { return id == 3 ? 3 : id == 4 ? 2 : id - 1; }
int SidePlace(int id) { return id == 1 ? 1 : id == 2 ? 0 : id - 1; }
std::string Ingredient(int id) { return "IngredientsHolder/#" + std::to_string(IngredientPlace(id)) + "/#0"; }
std::string Side(int id) { return "SideFoodsHolder/#" + std::to_string(SidePlace(id)) + "/#0"; }

TEST(CounterPlaces, SwappedSlotsInTheCatalogueMoveTheButtons) {
  const SwappedAssets assets;
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode == 1 ? "level mode" : "championship");
    sh::test::TempDir data;
    const std::string log = (data.path() / "game.log").string();
    ConsoleProcess run({"--assets", assets.dir.path().string(), "--scene", "GamePlay", "--seed", "11", "--data-dir",
                        data.path().string(), "--log", log, "--set",
                        "GlobalVariables.GameplayMode=" + std::to_string(mode), "--set",
                        "GlobalVariables.currentLevel=60", "--set", "GlobalVariables.tutorialPassed=1"});
    ASSERT_EQ(run("wait 2.5"), "ok");
    ASSERT_EQ(run(mode == 1 ? "tap PopUpGoal/AnimationHolder/Body/ButtonPlay"
                            : "tap PopUpMessage/AnimationHolder/Body/ButtonOk"),
              "ok");
    ASSERT_EQ(run("wait 2.1"), "ok");
    // Each button wears the picture of what stands at its place.
    EXPECT_EQ(run("image IngredientsHolder/#2/#0").rfind("ok world1/counter/04 ", 0), 0u) << "cheese";
    EXPECT_EQ(run("image IngredientsHolder/#3/#0").rfind("ok world1/counter/03 ", 0), 0u) << "patty";
    EXPECT_EQ(run("image SideFoodsHolder/#0/#0").rfind("ok world1/side/2 ", 0), 0u) << "soda";
    EXPECT_EQ(run("image SideFoodsHolder/#1/#0").rfind("ok world1/side/1 ", 0), 0u) << "fries";
    if (mode == 0) {
      for (int n : {1, 3, 4, 2}) EXPECT_EQ(run("tap " + Ingredient(n)), "ok");
      EXPECT_EQ(run("tap " + Side(1)), "ok");
      EXPECT_EQ(run("get LevelGenerator LevelGenerator championshipallMealsOrder"), "ok 1|3|4|2|20");
    } else {
      const std::vector<int> burger = ListNumbers(run("get LevelGenerator LevelGenerator ingredientsList"));
      const std::vector<int> sides = ListNumbers(run("get LevelGenerator LevelGenerator sideFoodOrders"));
      ASSERT_FALSE(burger.empty());
      for (int s : sides) EXPECT_EQ(run("tap " + Side(s)), "ok");
      for (int n : burger) EXPECT_EQ(run("tap " + Ingredient(n)), "ok");
      const int price = static_cast<int>(burger.size() + sides.size());
      EXPECT_EQ(run("get-static LevelGenerator score"), "ok " + std::to_string(price)) << "no tap was wrong";
    }
    EXPECT_EQ(run("quit"), "ok");
    EXPECT_EQ(run.finish(), 0);
    const std::string written = ReadWholeFile(log);
    EXPECT_EQ(written.find("error: "), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace game::test
